#include <cstdio>

#include "event/event.h"
#include "platform/files_internal.h"
#include "platform/sdl_helpers.h"
#include "tools/tollavine-tool/tool.h"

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
    for (const std::string& line : result.textLines) std::printf("%s\n", cp932ToUtf8(line, true).c_str());
    return 0;
}
