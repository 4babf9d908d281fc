#pragma once
// The monitor's picture on an X window through the RENDER extension: the 720x400 picture is sent
// to the server as it is and the server scales it into the window. The client then touches no
// window-sized memory: a 1440x800 window costs the first frame what a 720x400 one does, and a
// changed row sends a quarter of what it would scaled.
#include <SDL.h>

#include <cstdint>
#include <memory>

namespace platform {

class XRenderPicture {
 public:
  // The picture for `window` when SDL shows it through X11 and the server scales with RENDER in
  // a visual of 8-bit red, green and blue; nullptr otherwise.
  static std::unique_ptr<XRenderPicture> For(SDL_Window* window, int source_width,
                                             int source_height);
  ~XRenderPicture();
  XRenderPicture(const XRenderPicture&) = delete;
  XRenderPicture& operator=(const XRenderPicture&) = delete;

  // Sends lines first..end-1 of `pixels` (0x00RRGGBB, source_width a line) to the server.
  void Put(const uint32_t* pixels, int first_line, int end_line);
  // The picture scaled to `picture` (window pixels, x y w h), drawn where it meets `area`; the
  // sampling depends on `picture` alone, so parts drawn apart match the whole drawn at once.
  void Draw(const SDL_Rect& picture, const SDL_Rect& area);
  // Black over `area`.
  void Clear(const SDL_Rect& area);
  // Everything drawn goes to the server.
  void Flush();

 private:
  struct Handles;
  explicit XRenderPicture(std::unique_ptr<Handles> handles);
  std::unique_ptr<Handles> x_;
};

}  // namespace platform
