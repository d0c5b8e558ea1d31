/*
 * Runs SDL on a detached thread of its own. StartSdlDisplay starts that thread and waits until
 * SdlLoop has opened its window or failed to. The loop then alternates between passing SDL's
 * mouse, key and text events on as program input and asking SdlWindowPolicy whether to show, hide,
 * raise or redraw the window. Drawing composes the screen into a surface, uploads it to a texture
 * and stretches that over the window. Window size and pointer positions share one zoom, fixed on
 * opening.
 */
#include "display/SdlDisplay.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <thread>

#include "display/SdlWindowPolicy.h"
#include "gdi/ScreenConfig.h"
#include "platform/user.h"
#include "user/Input.h"
#include "user/Screen.h"

namespace platform::display {
namespace {

int Zoom() {
  const char* text = std::getenv("KORAVEL_ZOOM");
  int zoom = text ? std::atoi(text) : 0;
  // Unset, non-numeric or out-of-range values fall through to the default: a 240 pixel wide screen
  // is doubled, a 480 pixel wide one is not.
  if (zoom >= 1 && zoom <= 8) return zoom;
  return gdi::CurrentScreen().width <= 320 ? 2 : 1;
}

UINT KeyOf(SDL_Keycode key) {
  // Virtual key codes of letters are the capital ASCII codes, so SDLK_c becomes 'C'. A result of 0
  // means no key, and handle drops it.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<UINT>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<UINT>('0' + (key - SDLK_0));
  switch (key) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_F1: return VK_F1;
    case SDLK_F2: return VK_F2;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_PERIOD: return 0xBE;
    case SDLK_MINUS: return 0xBD;
    case SDLK_COMMA: return 0xBC;
    default: return 0;
  }
}

// Characters that typing a key already gives through TranslateMessage.
bool ComesFromKey(char32_t c) {
  // Keep this in step with KeyOf: a character listed here without a key there would be lost.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
         c == '.' || c == '-' || c == ',';
}

std::u16string Utf16(const char* utf8) {
  std::u16string out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    char32_t c = *p++;
    // The lead byte tells how many bytes follow, and the mask strips its length bits. F0 9F 98 80
    // gives 0x1F600, which leaves as the pair D83D DE00.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) c &= (0x3F >> extra);
    // Stopping at a byte that is no continuation keeps a cut-off sequence from running past the
    // final zero.
    for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i) c = (c << 6) | (*p++ & 0x3F);
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// Call run only after open returned true, and on the same thread; it uses the window and renderer
// without checking them.
class SdlLoop {
 public:
  bool open() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    zoom_ = Zoom();
    gdi::ScreenConfig screen = gdi::CurrentScreen();
    // Hidden until the program shows a window: a program with none covers nothing.
    window_ = SDL_CreateWindow("Koravel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               screen.width * zoom_, screen.height * zoom_, SDL_WINDOW_HIDDEN);
    if (!window_) return false;
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) return false;
    SDL_StartTextInput();
    return true;
  }

  void run() {
    for (;;) {
      SDL_Event event;
      while (SDL_WaitEventTimeout(&event, 0)) {
        // Closing the SDL window is passed to the program as a request; the loop itself goes on
        // and run never returns.
        if (event.type == SDL_QUIT) user::InjectClose();
        handle(event);
      }
      follow();
      // Limits the loop to about 60 looks a second.
      SDL_Delay(16);
    }
  }

 private:
  // Turns window pixels into screen pixels: at zoom 2, x 101 becomes 50.
  POINT Point(int x, int y) const { return POINT{x / zoom_, y / zoom_}; }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
          down_ = true;
          user::InjectPointerDown(Point(event.button.x, event.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        // Moves count only while the left button is held, as a lifted stylus reports none.
        if (down_) user::InjectPointerMove(Point(event.motion.x, event.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        // A release whose press was not seen here gives no pointer up.
        if (event.button.button == SDL_BUTTON_LEFT && down_) {
          down_ = false;
          user::InjectPointerUp(Point(event.button.x, event.button.y));
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (UINT key = KeyOf(event.key.keysym.sym)) {
          if (event.type == SDL_KEYDOWN)
            user::InjectKeyDown(key);
          else
            user::InjectKeyUp(key);
        }
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
            event.window.event == SDL_WINDOWEVENT_RESTORED)
          exposed_ = true;
        break;
      case SDL_TEXTINPUT:
        for (char16_t c : Utf16(event.text.text))
          if (!ComesFromKey(c)) user::InjectChar(c);
        break;
      default: break;
    }
  }

  // Shows, hides, raises and draws the window as the program's windows ask.
  void follow() {
    SdlWindowPolicy::Seen seen;
    seen.windowShown = user::AnyWindowShown();
    seen.foregroundCount = user::ForegroundCount();
    seen.screenVersion = user::ScreenVersion();
    seen.exposed = exposed_;
    // Cleared once handed to the policy, so one uncovering causes one redraw.
    exposed_ = false;
    SdlWindowPolicy::Actions actions = policy_.next(seen);
    if (actions.hide) SDL_HideWindow(window_);
    if (actions.show) SDL_ShowWindow(window_);
    if (actions.raise) SDL_RaiseWindow(window_);
    // A changed screen size also forces a redraw, but only while the window is shown.
    if (actions.present || (policy_.shown() && !(gdi::CurrentScreen() == size_))) present();
  }

  void present() {
    gdi::ScreenConfig screen = gdi::CurrentScreen();
    // size_ starts as all zeros, so the first call creates the texture and surface. A texture's
    // size is fixed, so a new screen size needs a new one.
    if (!(screen == size_)) {
      size_ = screen;
      SDL_SetWindowSize(window_, screen.width * zoom_, screen.height * zoom_);
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                   screen.width, screen.height);
      surface_ = std::make_unique<gdi::Surface>(screen.width, screen.height);
    }
    user::ComposeScreen(*surface_);
    {
      // The lock is held through the upload because SDL copies the rows during the call.
      std::lock_guard lock(surface_->mutex());
      surface_->flush();
      SDL_UpdateTexture(texture_, nullptr, surface_->row(0), surface_->strideBytes());
    }
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  int zoom_ = 1;
  bool down_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::unique_ptr<gdi::Surface> surface_;
  gdi::ScreenConfig size_{0, 0, 0};
  SdlWindowPolicy policy_;
  bool exposed_ = false;
};

}  // namespace

bool StartSdlDisplay() {
  std::promise<bool> opened;
  std::future<bool> result = opened.get_future();
  std::thread([promise = std::move(opened)]() mutable {
    SdlLoop loop;
    bool ok = loop.open();
    // Must come before run, which does not return; otherwise StartSdlDisplay would wait forever.
    promise.set_value(ok);
    if (ok) loop.run();
  }).detach();
  return result.get();
}

}  // namespace platform::display
