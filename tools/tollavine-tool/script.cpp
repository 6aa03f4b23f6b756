#include <cerrno>
#include <cstdio>
#include <iconv.h>

#include "event/event.h"
#include "platform/files_internal.h"
#include "tools/tollavine-tool/tool.h"

std::string sjisToUtf8(const std::string& sjis) {
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("UTF-8", "SHIFT_JIS");
    size_t i = 0;
    while (i < sjis.size()) {
        // One character at a time: a lead byte and its trail, or one byte.
        const unsigned char lead = static_cast<unsigned char>(sjis[i]);
        const bool twoBytes = (lead >= 0x81 && lead <= 0x9f) || (lead >= 0xe0 && lead <= 0xfc);
        size_t take = twoBytes && i + 1 < sjis.size() ? 2 : 1;
        bool decoded = false;
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            char in[2] = {sjis[i], take == 2 ? sjis[i + 1] : '\0'};
            char buffer[16];
            char* inPtr = in;
            char* outPtr = buffer;
            size_t inLeft = take, outLeft = sizeof buffer;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) &&
                inLeft == 0) {
                out.append(buffer, outPtr - buffer);
                decoded = true;
            }
        }
        if (!decoded) {
            // Shown as an escape; a two-byte pair that failed is tried again
            // from its second byte.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", lead);
            out += escape;
            take = 1;
        }
        i += take;
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    return out;
}

int runScript(const ToolArgs& args) {
    long long eventId, page;
    if (args.rest.size() != 2 || !parseWholeNumber(args.rest[0], &eventId) ||
        !parseWholeNumber(args.rest[1], &page) || eventId < INT32_MIN || eventId > INT32_MAX ||
        page < 0 || page > INT32_MAX) {
        std::fprintf(stderr, "usage: tollavine-tool script EVENT PAGE (whole numbers, PAGE >= 0)\n");
        return 2;
    }
    filesConfigure(contentRootFor(args.binDir), "");
    ScriptPage result;
    loadScriptPage(result, static_cast<int32_t>(eventId), static_cast<int32_t>(page));
    std::printf("picture %d\nlast %d\npage %d\n", result.pictureNumber, result.isLastPage,
                result.pageIndex);
    for (const std::string& line : result.textLines) std::printf("%s\n", sjisToUtf8(line).c_str());
    return 0;
}
