// Shared by the two backends: where game paths point, where the content and
// the saves are found, and the write-fault switch of the recording fake.
#pragma once

#include <string>
#include <vector>

void filesConfigure(const std::string& contentRoot, const std::string& datDir);
// Next platWriteFile fails after `afterBytes` bytes of its temporary file
// (-1: no fault). Only the fake sets it.
void filesFailNextWrite(int afterBytes);

// True when root/bin holds the game's content: its pictures, its map links
// and its event table. A folder that merely has a "bin" (/usr, say) is not
// content.
bool holdsContent(const std::string& root);
// Folders that may hold the content, in the order they are tried: the
// executable's own folder, PREFIX/share/tollavine for an executable in
// PREFIX/bin, the current directory. Each is marked installed or not.
struct ContentCandidate {
    std::string root;
    bool installed = false;  // an installed copy: never written to
};
std::vector<ContentCandidate> contentCandidates(const std::string& exeDir, const std::string& cwd);
// root/bin/dat, made when missing, when the game can write there; "" when
// it cannot.
std::string writableSaveFolder(const std::string& root);
// The player's own folder for saves, made when missing:
// $XDG_DATA_HOME/tollavine (when that is an absolute path), else
// $HOME/.local/share/tollavine. "" when neither can be had.
std::string playerSaveFolder();

// Where one run reads its content and keeps its saves.
struct GameFolders {
    std::string contentRoot;
    std::string saveFolder;
};
// The given content root, else the first candidate that holds content
// (false, with a message naming the folders tried, when none does); the
// given save folder, else bin/dat when it can be written and the content is
// not an installed copy, else the player's folder.
bool locateGameFolders(const std::string& givenRoot, const std::string& givenDat,
                       const std::string& exeDir, const std::string& cwd, GameFolders* folders,
                       std::string* error);
// locateGameFolders for this process (its executable's folder and the
// current directory), then filesConfigure with the result.
bool filesLocate(const std::string& givenRoot, const std::string& givenDat, std::string* error);
