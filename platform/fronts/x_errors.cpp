// SDL 2.26 wakes its own wait for events by a message it sends to the window over a second X
// connection. The server may take that message after the window is gone, when the program has
// just closed it, and Xlib's default handler would then end the program with exit code 1 and
// "BadWindow" on standard error. The same error comes of a clipboard request whose window went
// away. A message sent to a window that is gone reaches nobody and changes nothing: that error
// is let pass. SDL keeps the handler it finds and puts it back when it quits, when it may still
// read such an error, so this one is set before SDL's.
#include "platform/fronts/x_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace platform {
namespace {

XErrorHandler previous_handler = nullptr;

int PassSendsToGoneWindows(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previous_handler(display, error);
}

}  // namespace

void LetLateWakeupsPass() {
  if (previous_handler != nullptr) return;
  previous_handler = XSetErrorHandler(PassSendsToGoneWindows);
}

}  // namespace platform
