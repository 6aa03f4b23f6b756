// The SDL backend's input as a player's run reads it: the keys of keys.cfg,
// and a game pad that only SDL_GAMECONTROLLERCONFIG makes a controller.
// Headless (offscreen video); key presses are pushed as SDL events, the pad
// is one of SDL's virtual joysticks.
#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/key_settings.h"
#include "platform/platform.h"
#include "platform/sdl/internal.h"
#include "tests/sdl/environment.h"

namespace fs = std::filesystem;

namespace {

class SdlInputTest : public ::testing::Test {
protected:
    fs::path root;

    void SetUp() override {
        const std::string made = sysMakeTempFolder("tollavine_input");
        ASSERT_FALSE(made.empty());
        root = fs::u8path(made);
        fs::create_directories(root / "bin" / "pic");
        fs::create_directories(root / "bin" / "dat");
        PlatformConfig config;
        config.contentRoot = root.u8string();
        config.headless = 1;
        config.unpaced = 1;
        ASSERT_EQ(platInit(config), 0) << platStartError();
    }
    void TearDown() override {
        platShutdown();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // The pad bits of a frame in which the key went down and up again.
    int tapBits(SDL_Scancode key) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.scancode = key;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&e);
        }
        platProcessMessages();
        return platPadBits();
    }
};

// Ctrl+C or SIGTERM: noted, so that a game still starting stops, and still
// SDL's quit event; a second signal as well (Windows' C library drops a
// handler as it calls it).
TEST_F(SdlInputTest, SignalsToQuitAreNotedAndStillBecomeSdlsQuitEvent) {
    EXPECT_FALSE(quitSignalled());
    for (const int sig : {SIGINT, SIGTERM, SIGINT}) {
        SDL_FlushEvent(SDL_QUIT);
        ASSERT_EQ(std::raise(sig), 0);
        EXPECT_TRUE(quitSignalled()) << sig;
        SDL_PumpEvents();
        EXPECT_TRUE(SDL_HasEvent(SDL_QUIT)) << sig;
    }
}

TEST_F(SdlInputTest, DefaultKeyNamesAreAllSdlNames) {
    std::vector<std::string> names(SDL_NUM_SCANCODES);
    for (int i = 1; i < SDL_NUM_SCANCODES; ++i) names[i] = SDL_GetScancodeName(SDL_Scancode(i));
    const KeyBindings b = defaultKeyBindings(names);
    EXPECT_EQ(b.keys[kKeyDecide], (std::vector<int>{SDL_SCANCODE_Z, SDL_SCANCODE_RETURN,
                                                    SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_SPACE}));
    EXPECT_EQ(b.keys[kKeyDown], (std::vector<int>{SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2}));
    EXPECT_EQ(b.keys[kKeyQuit], (std::vector<int>{SDL_SCANCODE_ESCAPE}));
    EXPECT_EQ(b.keys[kKeyFullscreen], (std::vector<int>{SDL_SCANCODE_F11}));
    for (int a = 0; a < kKeyActionCount; ++a) EXPECT_FALSE(b.keys[a].empty()) << keyActionName(a);
}

TEST_F(SdlInputTest, KeysCfgRebindsAndItsBadLinesAreSaidOnceWithTheirNumber) {
    std::ofstream(root / "bin/dat/keys.cfg") << "# mine\ndecide = J, Left Shift\n"
                                                "jump = K\nquit =\ncancel = Nokey\n";
    ::testing::internal::CaptureStderr();
    inputInit(true);
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string file = root.u8string() + "/bin/dat/keys.cfg";
    EXPECT_EQ(said, "tollavine: " + file + ":3: unknown action 'jump' (actions: down left right "
                    "up decide cancel hide skip quit fullscreen); the line is ignored\n"
                    "tollavine: " + file + ":5: unknown key 'Nokey' (keys go by SDL's names: Z, "
                    "Return, Space, Left Shift, Keypad 2, ...); the line is ignored\n");
    EXPECT_EQ(tapBits(SDL_SCANCODE_J), 0x10);
    EXPECT_EQ(tapBits(SDL_SCANCODE_LSHIFT), 0x10);
    EXPECT_EQ(tapBits(SDL_SCANCODE_Z), 0);         // no longer decides
    EXPECT_EQ(tapBits(SDL_SCANCODE_X), 0x20);      // its line was bad: the defaults stay
    EXPECT_EQ(tapBits(SDL_SCANCODE_LEFT), 0x2);    // no line: the defaults
    tapBits(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(platEscapeDown(), 0);                // no key quits
}

TEST_F(SdlInputTest, WithoutKeysCfgTheDefaultKeysAndNothingSaid) {
    ::testing::internal::CaptureStderr();
    inputInit(true);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(tapBits(SDL_SCANCODE_Z), 0x10);
    EXPECT_EQ(tapBits(SDL_SCANCODE_KP_8), 0x8);
    tapBits(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(platEscapeDown(), 1);
}

// An arcade stick that SDL's database does not know, so SDL gives it no
// controller mapping of its own: two axes, six buttons.
int attachUnknownStick() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_ARCADE_STICK;
    desc.naxes = 2;
    desc.nbuttons = 6;
    desc.vendor_id = 0x1234;
    desc.product_id = 0x5678;
    desc.name = "Test Stick";
    return SDL_JoystickAttachVirtualEx(&desc);
}

TEST_F(SdlInputTest, APadUnknownToSdlWorksThroughSdlGameControllerConfig) {
    // The stick's GUID first, from a look before the game's input starts.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    int index = attachUnknownStick();
    ASSERT_GE(index, 0) << SDL_GetError();
    EXPECT_FALSE(SDL_IsGameController(index));
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);

    // Its buttons in an order of its own: button 4 is the pad's A.
    const std::string mapping = std::string(guid) +
                                ",Test Stick,a:b4,b:b5,x:b0,y:b1,dpup:b2,dpdown:b3,"
                                "leftx:a0,lefty:a1";
    setTestVariable("SDL_GAMECONTROLLERCONFIG", mapping.c_str());
    inputInit(true);
    setTestVariable("SDL_GAMECONTROLLERCONFIG", nullptr);
    // Plugged in while the game runs.
    index = attachUnknownStick();
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index));
    platProcessMessages();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    struct Press {
        int button;
        int bits;
    };
    for (const Press& p : {Press{4, 0x10}, Press{5, 0x20}, Press{0, 0x40}, Press{1, 0x80},
                           Press{2, 0x8}, Press{3, 0x1}}) {
        SDL_JoystickSetVirtualButton(stick, p.button, SDL_PRESSED);
        SDL_JoystickUpdate();
        platProcessMessages();
        EXPECT_EQ(platPadBits(), p.bits) << "button " << p.button;
        SDL_JoystickSetVirtualButton(stick, p.button, SDL_RELEASED);
    }
    SDL_JoystickSetVirtualAxis(stick, 0, -32767);  // the stick pushed left
    SDL_JoystickUpdate();
    platProcessMessages();
    EXPECT_EQ(platPadBits(), 0x2);
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
}

}  // namespace
