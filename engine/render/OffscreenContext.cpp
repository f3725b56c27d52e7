/*
 * Sets up one OpenGL context through EGL that needs no window, and points drawing at a framebuffer
 * made of renderbuffers. Shared builds it on the first call and hands back the same result
 * afterwards. Bind must then run before drawing, since it makes the context current, marks its
 * device live and sizes the framebuffer. Release undoes the first two of these, and the next Bind
 * restores them.
 */
#include "engine/render/OffscreenContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include "engine/base/Log.h"
#include "engine/render/GlDevice.h"

namespace engine {

OffscreenContext* OffscreenContext::Shared(std::string& error) {
  // Kept for the whole run (never deleted): meshes and textures destroyed late still find the context
  // their GPU copies belong to.
  static OffscreenContext* shared = nullptr;
  // The first failure's text is kept, so later calls return null with the same message instead of
  // probing EGL again.
  static std::string failure;
  static bool tried = false;
  if (!tried) {
    tried = true;
    auto* made = new OffscreenContext();
    if (made->Create(failure)) {
      shared = made;
    } else {
      Log::Warning("Offscreen rendering: {}", failure);
      delete made;
    }
  }
  if (!shared) error = failure;
  return shared;
}

bool OffscreenContext::Create(std::string& error) {
  // Asked first because libepoxy aborts the process if an EGL call finds no library to load.
  if (!epoxy_has_egl()) {
    error = "no EGL library";
    return false;
  }
  EGLDisplay d = EGL_NO_DISPLAY;
  if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
    d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (d == EGL_NO_DISPLAY) {
    error = "EGL has no surfaceless platform";
    return false;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(d, &major, &minor)) {
    error = "cannot initialise EGL";
    return false;
  }
  // Surfaceless lets the context be current without a surface, and no-config lets it be created
  // without choosing an EGLConfig. The API must be bound before eglCreateContext, as EGL defaults
  // to OpenGL ES.
  if (!epoxy_has_egl_extension(d, "EGL_KHR_surfaceless_context") ||
      !epoxy_has_egl_extension(d, "EGL_KHR_no_config_context") || !eglBindAPI(EGL_OPENGL_API)) {
    error = "EGL cannot make a desktop GL context without a surface";
    eglTerminate(d);
    return false;
  }
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                               3,
                               EGL_CONTEXT_MINOR_VERSION,
                               3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK,
                               EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                               EGL_NONE};
  EGLContext c = eglCreateContext(d, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (c == EGL_NO_CONTEXT || !eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, c)) {
    error = "cannot create an OpenGL 3.3 core context";
    if (c != EGL_NO_CONTEXT) eglDestroyContext(d, c);
    eglTerminate(d);
    return false;
  }
  display = d;
  context = c;
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  glVersion = std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
  auto made = std::make_unique<GlDevice>();
  if (!made->Init(error)) return false;
  device = std::move(made);
  // These are just names; storage and attachments come with the first Bind, where any positive
  // size differs from the initial 0 × 0.
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(1, &color);
  glGenRenderbuffers(1, &depth);
  return true;
}

// Does nothing when another context, or none, is current, so a window's context is left alone. The
// device is retired while its own context is still current.
void OffscreenContext::Release() {
  if (eglGetCurrentContext() != static_cast<EGLContext>(context)) return;
  device->Retire();
  eglMakeCurrent(static_cast<EGLDisplay>(display), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool OffscreenContext::Bind(int w, int h) {
  if (w <= 0 || h <= 0) return false;
  if (eglGetCurrentContext() != static_cast<EGLContext>(context) &&
      !eglMakeCurrent(static_cast<EGLDisplay>(display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                      static_cast<EGLContext>(context)))
    return false;
  device->MakeLive();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  if (w != width || h != height) {
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("Offscreen rendering: the {}x{} framebuffer is incomplete", w, h);
      // Forgetting the size makes the next Bind rebuild the storage even if it asks for the same
      // dimensions.
      width = height = 0;
      return false;
    }
    width = w;
    height = h;
  }
  device->SetFramebuffer(fbo);
  return true;
}

}  // namespace engine
