/*
 * Tests TranslateSdlEvent, which turns an SDL event into a WindowEvent and returns whether the
 * window code should see it at all. A table pairs hand-built SDL events with the expected event
 * type and key; a second test lists events that must be dropped.
 */
#include <gtest/gtest.h>

#include <SDL_events.h>

#include "platform/SdlEventTranslation.h"

namespace SdlEventTranslationTest_file {

using platform::TranslateSdlEvent;
using platform::WindowEvent;
using platform::WindowEventType;
using platform::WindowKey;

namespace {

// Zeroes the whole union first, so any field a case does not set reads as zero.
SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// By default the event is a fresh key press with no modifiers.
SDL_Event Key(SDL_Keycode sym, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
    SDL_Event e = Plain(SDL_KEYDOWN);
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e = Plain(SDL_WINDOWEVENT);
    e.window.event = what;
    return e;
}

struct EventCase {
    const char* name;
    SDL_Event sdl;
    WindowEventType type;
    WindowKey key = WindowKey::Other;
};

// Enter counts only as a fresh press without Alt: a repeat or either Alt key gives Other, while
// Shift does not. Maximising maps to Restored, and a window move maps to SystemCommand.
const EventCase kCases[] = {
    {"quit (a signal)", Plain(SDL_QUIT), WindowEventType::Close},
    {"window close", Window(SDL_WINDOWEVENT_CLOSE), WindowEventType::Close},
    {"Enter", Key(SDLK_RETURN), WindowEventType::KeyDown, WindowKey::Enter},
    {"keypad Enter", Key(SDLK_KP_ENTER), WindowEventType::KeyDown, WindowKey::Enter},
    {"held Enter repeating", Key(SDLK_RETURN, 1), WindowEventType::KeyDown, WindowKey::Other},
    {"Alt+Enter", Key(SDLK_RETURN, 0, KMOD_LALT), WindowEventType::KeyDown, WindowKey::Other},
    {"AltGr+Enter", Key(SDLK_RETURN, 0, KMOD_RALT), WindowEventType::KeyDown, WindowKey::Other},
    {"Shift+Enter", Key(SDLK_RETURN, 0, KMOD_LSHIFT), WindowEventType::KeyDown, WindowKey::Enter},
    {"Escape", Key(SDLK_ESCAPE), WindowEventType::KeyDown, WindowKey::Escape},
    {"another key", Key(SDLK_z), WindowEventType::KeyDown, WindowKey::Other},
    {"focus gained", Window(SDL_WINDOWEVENT_FOCUS_GAINED), WindowEventType::Activate},
    {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), WindowEventType::Deactivate},
    {"minimised", Window(SDL_WINDOWEVENT_MINIMIZED), WindowEventType::Minimized},
    {"restored", Window(SDL_WINDOWEVENT_RESTORED), WindowEventType::Restored},
    {"maximised", Window(SDL_WINDOWEVENT_MAXIMIZED), WindowEventType::Restored},
    {"display changed", Plain(SDL_DISPLAYEVENT), WindowEventType::DisplayChanged},
    {"moved by the user", Window(SDL_WINDOWEVENT_MOVED), WindowEventType::SystemCommand},
    {"render targets reset", Plain(SDL_RENDER_TARGETS_RESET), WindowEventType::RenderReset},
    {"render device reset", Plain(SDL_RENDER_DEVICE_RESET), WindowEventType::RenderReset},
};

TEST(SdlEventTranslationTest, EventsTheWindowProcedureHandles) {
    for (const EventCase& c : kCases) {
        SCOPED_TRACE(c.name);
        WindowEvent out;
        ASSERT_TRUE(TranslateSdlEvent(c.sdl, out));
        EXPECT_EQ(out.type, c.type);
        // key defaults to Other in the table, so events that are not keys must report Other as
        // well.
        EXPECT_EQ(out.key, c.key);
    }
}

// A key release, mouse motion, text input and an exposed window must all return false.
TEST(SdlEventTranslationTest, OtherEventsAreNotPassedOn) {
    SDL_Event keyUp = Key(SDLK_ESCAPE);
    keyUp.type = SDL_KEYUP;
    for (const SDL_Event& e :
         {keyUp, Plain(SDL_MOUSEMOTION), Plain(SDL_TEXTINPUT), Window(SDL_WINDOWEVENT_EXPOSED)}) {
        WindowEvent out;
        EXPECT_FALSE(TranslateSdlEvent(e, out)) << e.type;
    }
}

} // namespace

} // namespace SdlEventTranslationTest_file
