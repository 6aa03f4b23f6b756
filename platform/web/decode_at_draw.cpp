// Pictures decoded when first drawn: the page runs on one thread, so a
// picture loaded is only noted, and the draw that takes it decodes it.
#include <map>
#include <string>
#include <vector>

#include "platform/sdl/internal.h"

namespace {

struct Job {
    std::string file;
    bool pack = false;
};

std::map<int, Job> gJobs;
int gNext = 1;

}  // namespace

int decodeLater(const std::string& file, bool pack) {
    const int ticket = gNext++;
    gJobs[ticket] = Job{file, pack};
    return ticket;
}

DecodedPicture decodeTake(int ticket) {
    auto it = gJobs.find(ticket);
    if (it == gJobs.end()) return DecodedPicture{};
    const Job job = it->second;
    gJobs.erase(it);
    static std::vector<uint32_t> packing;
    DecodedPicture done = decodeNow(job.file, job.pack, &packing);
    if (done.soft) softImageAdopt(done.soft);
    return done;
}

// Nothing is decoded before it is drawn here.
void decodeSoon(int) {}

void decodeDrop(int ticket) { gJobs.erase(ticket); }

void decodeShutdown() { gJobs.clear(); }
