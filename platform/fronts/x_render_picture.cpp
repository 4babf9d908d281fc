#include "platform/fronts/x_render_picture.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrender.h>

#include <algorithm>

namespace platform {

struct XRenderPicture::Handles {
  Display* display = nullptr;
  Window window = 0;
  int width = 0, height = 0;
  Pixmap pixmap = 0;
  GC gc = nullptr;
  Picture source = 0;
  Picture target = 0;
  XImage* image = nullptr;  // over the pixels of each Put
  SDL_Rect scaled_for{0, 0, 0, 0};  // the picture rectangle the source's transform is set for

  ~Handles() {
    if (image != nullptr) {
      image->data = nullptr;  // the caller's pixels
      XDestroyImage(image);
    }
    if (source != 0) XRenderFreePicture(display, source);
    if (target != 0) XRenderFreePicture(display, target);
    if (gc != nullptr) XFreeGC(display, gc);
    if (pixmap != 0) XFreePixmap(display, pixmap);
  }
};

std::unique_ptr<XRenderPicture> XRenderPicture::For(SDL_Window* sdl_window, int source_width,
                                                    int source_height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(sdl_window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  Display* display = info.info.x11.display;
  const Window window = info.info.x11.window;
  int event_base = 0, error_base = 0;
  if (!XRenderQueryExtension(display, &event_base, &error_base)) return nullptr;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return nullptr;
  const Visual* visual = attributes.visual;
  // The renderer's pixels go to the server as they are.
  if (attributes.depth != 24 || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
      visual->blue_mask != 0xFF) {
    return nullptr;
  }
  XRenderPictFormat* format = XRenderFindVisualFormat(display, attributes.visual);
  if (format == nullptr) return nullptr;

  auto x = std::make_unique<Handles>();
  x->display = display;
  x->window = window;
  x->width = source_width;
  x->height = source_height;
  x->pixmap = XCreatePixmap(display, window, static_cast<unsigned>(source_width),
                            static_cast<unsigned>(source_height), 24);
  x->gc = XCreateGC(display, x->pixmap, 0, nullptr);
  x->source = XRenderCreatePicture(display, x->pixmap, format, 0, nullptr);
  x->target = XRenderCreatePicture(display, window, format, 0, nullptr);
  XRenderSetPictureFilter(display, x->source, FilterNearest, nullptr, 0);
  x->image = XCreateImage(display, attributes.visual, 24, ZPixmap, 0, nullptr,
                          static_cast<unsigned>(source_width), static_cast<unsigned>(source_height),
                          32, source_width * 4);
  if (x->image == nullptr || x->image->bits_per_pixel != 32 ||
      x->image->byte_order != LSBFirst) {
    return nullptr;
  }
  return std::unique_ptr<XRenderPicture>(new XRenderPicture(std::move(x)));
}

XRenderPicture::XRenderPicture(std::unique_ptr<Handles> handles) : x_(std::move(handles)) {}

XRenderPicture::~XRenderPicture() = default;

void XRenderPicture::Put(const uint32_t* pixels, int first_line, int end_line) {
  x_->image->data = reinterpret_cast<char*>(const_cast<uint32_t*>(pixels));
  XPutImage(x_->display, x_->pixmap, x_->gc, x_->image, 0, first_line, 0, first_line,
            static_cast<unsigned>(x_->width), static_cast<unsigned>(end_line - first_line));
  x_->image->data = nullptr;
}

void XRenderPicture::Draw(const SDL_Rect& picture, const SDL_Rect& area) {
  if (picture.x != x_->scaled_for.x || picture.y != x_->scaled_for.y ||
      picture.w != x_->scaled_for.w || picture.h != x_->scaled_for.h) {
    // Window pixel (i, j) of the picture shows the source pixel its centre falls in.
    XTransform scale = {{{XDoubleToFixed(static_cast<double>(x_->width) / picture.w), 0, 0},
                         {0, XDoubleToFixed(static_cast<double>(x_->height) / picture.h), 0},
                         {0, 0, XDoubleToFixed(1)}}};
    XRenderSetPictureTransform(x_->display, x_->source, &scale);
    x_->scaled_for = picture;
  }
  const int left = std::max(area.x, picture.x), top = std::max(area.y, picture.y);
  const int right = std::min(area.x + area.w, picture.x + picture.w);
  const int bottom = std::min(area.y + area.h, picture.y + picture.h);
  if (right <= left || bottom <= top) return;
  XRenderComposite(x_->display, PictOpSrc, x_->source, None, x_->target, left - picture.x,
                   top - picture.y, 0, 0, left, top, static_cast<unsigned>(right - left),
                   static_cast<unsigned>(bottom - top));
}

void XRenderPicture::Clear(const SDL_Rect& area) {
  if (area.w <= 0 || area.h <= 0) return;
  const XRenderColor black = {0, 0, 0, 0xFFFF};
  XRenderFillRectangle(x_->display, PictOpSrc, x_->target, &black, area.x, area.y,
                       static_cast<unsigned>(area.w), static_cast<unsigned>(area.h));
}

void XRenderPicture::Flush() { XFlush(x_->display); }

}  // namespace platform
