// Shared by the two backends: where game paths point, where the content and
// the saves are found, and the write-fault switch of the recording fake.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

void filesConfigure(const std::string& contentRoot, const std::string& datDir);
// platReportContent speaks (a player's run) or stays silent.
void filesReportContent(bool speak);
// Next platWriteFile fails after `afterBytes` bytes of its temporary file
// (-1: no fault). Only the fake sets it.
void filesFailNextWrite(int afterBytes);

// ---------------------------------------------------------------------------
// Languages. The content in bin/ is the Japanese game; another language is an
// overlay folder bin/lang/NAME holding only the files that differ, at the
// same paths below it (bin/lang/en/e/0.txt stands in for bin/e/0.txt).

// The base content's language.
extern const char kBaseLanguage[];
// True for a word that can name a language folder: 2 to 8 lower-case
// letters (nothing that could climb out of bin/lang).
bool languageNameValid(const std::string& name);
// True when the content has the language: the base one, or a valid name
// with its folder in bin/lang.
bool languageAvailable(const std::string& name);
// Game paths resolve into this language's overlay from now on, where it
// has the file; "" or the base language: the content itself.
void filesSetLanguage(const std::string& name);
const std::string& filesLanguage();
// The overlay copy that `path` resolves to in the language in force; ""
// when it resolves to the content itself (no overlay file, a save, the
// base language).
std::string overlayPathOf(const char* path);
// For a load of `path` that failed: when it came from an overlay copy, says
// so on standard error (once a file) and gives the content's own file to
// load instead; false when there is nothing to fall back to.
bool overlayFallback(const char* path, std::string* basePath);

// True when root/bin holds the game's content: its pictures, its map links
// and its event table. A folder that merely has a "bin" (/usr, say) is not
// content.
bool holdsContent(const std::string& root);
// Folders that may hold the content, in the order they are tried: the
// executable's own folder, PREFIX/share/tollavine for an executable in
// PREFIX/bin or PREFIX/games, the current directory. Each is marked installed or not.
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
// given save folder (made when missing), else bin/dat when it can be
// written and the content is not an installed copy, else the player's folder
// (even one that cannot be made: its writes fail naming it).
bool locateGameFolders(const std::string& givenRoot, const std::string& givenDat,
                       const std::string& exeDir, const std::string& cwd, GameFolders* folders,
                       std::string* error);
// locateGameFolders for this process (its executable's folder and the
// current directory), then filesConfigure with the result.
bool filesLocate(const std::string& givenRoot, const std::string& givenDat, std::string* error);

// ---------------------------------------------------------------------------
// What each system gives the rules above (files_posix.cpp, files_windows.cpp).
// Paths are UTF-8 with '/' between folders on every system.

bool sysIsDirectory(const std::string& path);
bool sysIsFile(const std::string& path);
// The size of a file in bytes; -1 when it is not a file that can be read.
long long sysFileSize(const std::string& path);
// The names of the files (not folders) in a folder, in no order; empty
// when it cannot be read.
std::vector<std::string> sysFolderFiles(const std::string& path);
// Makes one folder (its parent exists); `private` keeps it to the player.
// True when it was made.
bool sysMakeFolder(const std::string& path, bool privateToPlayer);
// True when files can be made and replaced in the folder.
bool sysCanWriteFolder(const std::string& path);
// The running executable's folder; "" when the system will not say.
std::string sysExecutableFolder();
std::string sysCurrentFolder();
// The folder under which a player's applications keep their data
// ($XDG_DATA_HOME or ~/.local/share, %APPDATA%); "" when there is none.
std::string sysPlayerDataFolder();
// fopen with a UTF-8 path.
std::FILE* sysOpenFile(const std::string& path, const char* mode);
// At most `maxBytes` bytes of the file. 0 when read, 1 when it cannot be
// opened or read, or is no plain file (a FIFO, a device, a folder: never
// waited on, never read without end).
int sysReadFile(const std::string& path, size_t maxBytes, std::string* bytes);
// Writes `temp` (stopping after `failAfter` bytes as a full disk would,
// when >= 0), flushes it to the disk and puts it in place of `target` in
// one step. 0 on success; -1 with errno set, the target untouched and the
// temporary file gone.
int sysReplaceFile(const std::string& target, const std::string& temp, const char* data,
                   size_t size, int failAfter);
// 0 when the file is gone (or was never there).
int sysRemoveFile(const std::string& path);
// A new empty folder among the system's temporary files, its name `prefix`
// and a unique ending, seen by this user only; "" when none can be made.
std::string sysMakeTempFolder(const std::string& prefix);
