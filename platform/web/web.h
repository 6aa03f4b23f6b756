// The browser edition's own pieces (platform/web and files_web.cpp), used by
// its main: the saves kept in the browser's storage and the page around the
// canvas.
#pragma once

#include <string>

// Mounts the browser's storage at `folder` and starts reading it back. The
// game starts once webSavesReady() says the saves are there.
void webSavesStart(const std::string& folder);
bool webSavesReady();

// Tells the page that the game has ended (it shows so and offers a new
// start), once the saves still on their way to the browser's storage are
// written.
void webPageGameEnded(int code);
