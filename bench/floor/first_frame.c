/* Start to first non-black frame: starts a program and polls the X server without pause until
   a window titled NAME (or one whose title starts with it) is viewable and shows a pixel that is
   not black; prints the milliseconds to the window's mapping and to that frame, then ends the
   program. The picture is read through shared memory, so that a large window costs the poll no
   more than a small one. Built and run by bench/at_the_floor.sh.
     first_frame NAME PROGRAM [ARG...] */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static Window Find(Display* display, Window at, const char* name) {
  char* title = NULL;
  if (XFetchName(display, at, &title) && title != NULL) {
    int match = strncmp(title, name, strlen(name)) == 0;
    XFree(title);
    if (match) return at;
  }
  Window root, parent, *children = NULL;
  unsigned int count = 0;
  Window found = 0;
  if (XQueryTree(display, at, &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count && found == 0; ++i) found = Find(display, children[i], name);
    if (children != NULL) XFree(children);
  }
  return found;
}

static int IgnoreErrors(Display* display, XErrorEvent* error) {
  (void)display, (void)error;
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fputs("usage: first_frame NAME PROGRAM [ARG...]\n", stderr);
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) return 1;
  XSetErrorHandler(IgnoreErrors);
  const double start = NowMs();
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  double mapped = -1, drawn = -1;
  XShmSegmentInfo segment = {0};
  XImage* image = NULL;
  while (drawn < 0 && NowMs() - start < 30000) {
    Window window = Find(display, DefaultRootWindow(display), argv[1]);
    XWindowAttributes attributes;
    if (window == 0 || !XGetWindowAttributes(display, window, &attributes) ||
        attributes.map_state != IsViewable) {
      continue;
    }
    if (mapped < 0) mapped = NowMs() - start;
    if (image == NULL || image->width != attributes.width || image->height != attributes.height) {
      if (image != NULL) {
        XShmDetach(display, &segment);
        XDestroyImage(image);
        shmdt(segment.shmaddr);
      }
      image = XShmCreateImage(display, attributes.visual, (unsigned)attributes.depth, ZPixmap,
                              NULL, &segment, (unsigned)attributes.width,
                              (unsigned)attributes.height);
      segment.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * image->height,
                             IPC_CREAT | 0600);
      segment.shmaddr = image->data = shmat(segment.shmid, NULL, 0);
      segment.readOnly = False;
      XShmAttach(display, &segment);
      shmctl(segment.shmid, IPC_RMID, NULL);
    }
    if (!XShmGetImage(display, window, image, 0, 0, AllPlanes)) continue;
    for (int y = 0; y < image->height && drawn < 0; y += 4) {
      const unsigned int* row = (const unsigned int*)(image->data + (size_t)y * image->bytes_per_line);
      for (int x = 0; x < image->width; ++x) {
        if ((row[x] & 0xFFFFFF) != 0) {
          drawn = NowMs() - start;
          break;
        }
      }
    }
  }
  if (image != NULL) {
    XShmDetach(display, &segment);
    XDestroyImage(image);
    shmdt(segment.shmaddr);
  }
  // Some programs take their time over a SIGTERM (DOSBox asks itself to quit): a second later it
  // is SIGKILL.
  kill(child, SIGTERM);
  for (int waited = 0; waitpid(child, NULL, WNOHANG) == 0; ++waited) {
    if (waited == 100) kill(child, SIGKILL);
    usleep(10000);
  }
  XCloseDisplay(display);
  if (drawn < 0) {
    fputs("first_frame: no frame within 30 s\n", stderr);
    return 1;
  }
  printf("%.1f %.1f\n", mapped, drawn);
  return 0;
}
