// Pictures decoded on a second thread. Start-up loads every picture the
// game has; the title needs a few of them. A picture loaded is known by its
// size at once (the PNG's header) and decoded on the second thread in the
// order loaded; the first draw that needs it takes it from
// there, or decodes it itself when the thread has not come to it yet, so
// the first frame waits for its own pictures alone.
#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/internal.h"

namespace {

enum JobState { kQueued, kDecoding, kDone };

struct Job {
    std::string file;
    bool pack = false;  // packed for the compositor where it draws
    JobState state = kQueued;
    bool dropped = false;  // no one will take it: freed once done
    DecodedPicture result;
};

struct Decoder {
    std::mutex lock;
    std::condition_variable changed;
    std::map<int, Job> jobs;
    std::deque<int> queue;
    std::thread worker;
    bool stopping = false;
    int next = 1;
    int dropped = 0;  // jobs let go of while under way, not freed yet
};

Decoder gDecoder;

void giveBackFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void work() {
    std::vector<uint32_t> packing;
    std::unique_lock<std::mutex> held(gDecoder.lock);
    for (;;) {
        gDecoder.changed.wait(held, [] { return gDecoder.stopping || !gDecoder.queue.empty(); });
        if (gDecoder.stopping) return;
        const int ticket = gDecoder.queue.front();
        gDecoder.queue.pop_front();
        auto it = gDecoder.jobs.find(ticket);
        if (it == gDecoder.jobs.end() || it->second.state != kQueued) continue;
        it->second.state = kDecoding;
        const std::string file = it->second.file;
        const bool pack = it->second.pack;
        held.unlock();
        DecodedPicture done = decodeNow(file, pack, &packing);
        held.lock();
        // The map's entries stay where they are while others come and go.
        Job& job = gDecoder.jobs[ticket];
        job.result = done;
        job.state = kDone;
        gDecoder.changed.notify_all();
        if (gDecoder.queue.empty()) {
            // The files' pixels and the decoders' buffers are freed room
            // now: given back to the system rather than kept for loads to
            // come, the runs' buffer (a whole picture's worth) with them.
            held.unlock();
            std::vector<uint32_t>().swap(packing);
            giveBackFreedMemory();
            held.lock();
        }
    }
}

// Pictures dropped while being decoded, freed here on the main thread (the
// compositor's images are its own) once the decoder is done with them.
void freeDropped(std::unique_lock<std::mutex>& held) {
    if (gDecoder.dropped == 0) return;
    std::vector<DecodedPicture> done;
    for (auto it = gDecoder.jobs.begin(); it != gDecoder.jobs.end();) {
        if (it->second.dropped && it->second.state == kDone) {
            done.push_back(it->second.result);
            it = gDecoder.jobs.erase(it);
            --gDecoder.dropped;
        } else {
            ++it;
        }
    }
    if (done.empty()) return;
    held.unlock();
    for (DecodedPicture& p : done) decodedFree(p);
    held.lock();
}

}  // namespace

int decodeLater(const std::string& file, bool pack) {
    std::unique_lock<std::mutex> held(gDecoder.lock);
    freeDropped(held);
    if (!gDecoder.worker.joinable()) {
        gDecoder.stopping = false;
        gDecoder.worker = std::thread(work);
    }
    const int ticket = gDecoder.next++;
    Job& job = gDecoder.jobs[ticket];
    job.file = file;
    job.pack = pack;
    gDecoder.queue.push_back(ticket);
    gDecoder.changed.notify_all();
    return ticket;
}

void decodeSoon(int ticket) {
    std::lock_guard<std::mutex> held(gDecoder.lock);
    auto it = std::find(gDecoder.queue.begin(), gDecoder.queue.end(), ticket);
    if (it == gDecoder.queue.end() || it == gDecoder.queue.begin()) return;
    gDecoder.queue.erase(it);
    gDecoder.queue.push_front(ticket);
}

DecodedPicture decodeTake(int ticket) {
    std::unique_lock<std::mutex> held(gDecoder.lock);
    auto it = gDecoder.jobs.find(ticket);
    if (it == gDecoder.jobs.end()) return DecodedPicture{};
    if (it->second.state == kQueued) {
        // Not begun: decoded here, now, rather than waiting behind others.
        it->second.state = kDecoding;
        const std::string file = it->second.file;
        const bool pack = it->second.pack;
        held.unlock();
        // Its runs' buffer goes with it: a picture the decoder had not
        // reached is rare once start-up is over.
        std::vector<uint32_t> packing;
        DecodedPicture done = decodeNow(file, pack, &packing);
        held.lock();
        gDecoder.jobs.erase(ticket);
        if (done.soft) softImageAdopt(done.soft);
        return done;
    }
    gDecoder.changed.wait(held, [&] { return gDecoder.jobs[ticket].state == kDone; });
    DecodedPicture done = gDecoder.jobs[ticket].result;
    gDecoder.jobs.erase(ticket);
    if (done.soft) softImageAdopt(done.soft);
    return done;
}

void decodeDrop(int ticket) {
    std::unique_lock<std::mutex> held(gDecoder.lock);
    auto it = gDecoder.jobs.find(ticket);
    if (it != gDecoder.jobs.end()) {
        // Not begun: never decoded at all. Under way: not waited for (the
        // frame goes on), its picture freed by a later call once done.
        if (it->second.state == kQueued) {
            gDecoder.jobs.erase(it);
        } else if (!it->second.dropped) {
            it->second.dropped = true;
            ++gDecoder.dropped;
        }
    }
    freeDropped(held);
}

void decodeShutdown() {
    {
        std::lock_guard<std::mutex> held(gDecoder.lock);
        gDecoder.stopping = true;
        gDecoder.changed.notify_all();
    }
    if (gDecoder.worker.joinable()) gDecoder.worker.join();
    for (auto& [ticket, job] : gDecoder.jobs) decodedFree(job.result);
    gDecoder.jobs.clear();
    gDecoder.dropped = 0;
    gDecoder.queue.clear();
    gDecoder.stopping = false;
}
