/*
 * Keeps rendered strings in a list ordered by last use, and a hash map from each key to its list
 * node, so lookups and moves take constant time. A find moves the hit to the front. An insert
 * replaces any old value of the key, adds the entry at the front and evicts from the back.
 * Dropping a font or clearing removes entries. None of these functions frees a picture: each
 * returns the textures it took out, and the caller must destroy them.
 */
#include "platform/text_cache.h"

#include <algorithm>

// The font comes first and each field ends at '|', so font 3 gives "3|…". A prefix match on "3|"
// then finds all of font 3's strings and none of font 31's.
std::string textCacheKey(int font, uint32_t colour, uint32_t edgeColour, const std::string& text) {
    return std::to_string(font) + '|' + std::to_string(colour) + '|' +
           std::to_string(edgeColour) + '|' + text;
}

const TextCacheEntry* textCacheFind(TextCache& cache, const std::string& key) {
    auto it = cache.index.find(key);
    if (it == cache.index.end()) return nullptr;
    // splice moves the node without invalidating the iterator stored in index.
    cache.order.splice(cache.order.begin(), cache.order, it->second);
    return &it->second->second;
}

std::vector<void*> textCacheInsert(TextCache& cache, const std::string& key,
                                   const TextCacheEntry& entry) {
    std::vector<void*> gone;
    auto old = cache.index.find(key);
    if (old != cache.index.end()) {
        gone.push_back(old->second->second.texture);
        cache.bytes -= old->second->second.bytes;
        cache.order.erase(old->second);
        cache.index.erase(old);
    }
    cache.order.emplace_front(key, entry);
    cache.index[key] = cache.order.begin();
    cache.bytes += entry.bytes;
    // A capacity of 0 counts as 1.
    const size_t capacity = std::max<size_t>(cache.capacity, 1);
    // The size above 1 keeps the newest entry even when it alone passes byteCapacity.
    while (cache.order.size() > 1 &&
           (cache.order.size() > capacity || cache.bytes > cache.byteCapacity)) {
        gone.push_back(cache.order.back().second.texture);
        cache.bytes -= cache.order.back().second.bytes;
        cache.index.erase(cache.order.back().first);
        cache.order.pop_back();
    }
    return gone;
}

std::vector<void*> textCacheDropFont(TextCache& cache, int font) {
    const std::string prefix = std::to_string(font) + '|';
    std::vector<void*> gone;
    for (auto it = cache.order.begin(); it != cache.order.end();) {
        if (it->first.compare(0, prefix.size(), prefix) == 0) {
            gone.push_back(it->second.texture);
            cache.bytes -= it->second.bytes;
            cache.index.erase(it->first);
            it = cache.order.erase(it);
        } else {
            ++it;
        }
    }
    return gone;
}

std::vector<void*> textCacheClear(TextCache& cache) {
    std::vector<void*> gone;
    for (auto& e : cache.order) gone.push_back(e.second.texture);
    cache.order.clear();
    cache.index.clear();
    cache.bytes = 0;
    return gone;
}
