#pragma once
// OpenGL 3.3 core entry points, linked directly (the system GL library exports them).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

#include <string>

namespace engine::gpu {

// Compiles and links a program from GLSL ES 3.00-compatible sources (the version line and
// `defines` go first); on failure returns 0 and fills `error`.
GLuint program(const char* vertex, const char* fragment, std::string& error, const char* defines = "");

// A GL buffer that grows to fit what is uploaded into it.
struct Buffer {
  GLuint id = 0;
  size_t capacity = 0;
  // Uploads the bytes, growing the buffer when needed.
  void upload(GLenum target, const void* data, size_t bytes);
  // Gives the buffer fresh storage and maps its first `bytes` for writing, or returns
  // null; unmap it before drawing from it.
  void* map(GLenum target, size_t bytes);
};

}  // namespace engine::gpu
