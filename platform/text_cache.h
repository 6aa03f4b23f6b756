// The rendered-text cache of the backends: least recently used strings
// first out, bounded in entries and in bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Least-recently-used cache of rendered strings, bounded in entries and in
// bytes. The value is the backend's picture, which the caller releases when
// it is evicted.
struct TextCacheEntry {
    void* texture = nullptr;
    int width = 0;
    int height = 0;
    size_t bytes = 0;  // what the picture holds
};
struct TextCache {
    size_t capacity = 256;
    size_t byteCapacity = 16u << 20;
    size_t bytes = 0;
    std::list<std::pair<std::string, TextCacheEntry>> order;  // most recent first
    std::unordered_map<std::string, std::list<std::pair<std::string, TextCacheEntry>>::iterator>
        index;
};
std::string textCacheKey(int font, uint32_t colour, uint32_t edgeColour, const std::string& text);
// The entry of the key, now the most recent; nullptr when absent.
const TextCacheEntry* textCacheFind(TextCache& cache, const std::string& key);
// Adds the entry as the most recent and returns the textures that had to go
// (the least recently used beyond either capacity, or an old value of the
// key). The newest entry always stays, however large.
std::vector<void*> textCacheInsert(TextCache& cache, const std::string& key,
                                   const TextCacheEntry& entry);
// Removes the entries of one font (its key prefix) and returns their textures.
std::vector<void*> textCacheDropFont(TextCache& cache, int font);
// Removes every entry and returns the textures.
std::vector<void*> textCacheClear(TextCache& cache);
