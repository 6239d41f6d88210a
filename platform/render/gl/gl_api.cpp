/*
 * Builds shader programs and fills GL buffers that grow on demand. A program's two stages are
 * compiled, then linked; a failure at any step deletes what was made and returns 0 with the GL log
 * in `error`. A buffer gets its GL name on first use and stays bound to the target afterwards.
 */
#include "platform/render/gl/gl_api.h"

#include <vector>

namespace engine::gpu {

namespace {
// The strings are joined as they stand, so `defines` must end in a newline or its last line runs
// into the source.
GLuint compile(GLenum type, const char* source, const char* defines, std::string& error) {
  // Desktop GL 3.3 core; the shader bodies use only what GLSL ES 3.00 also has.
  const char* parts[] = {"#version 330 core\n", defines, source};
  GLuint s = glCreateShader(type);
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GLuint program(const char* vertex, const char* fragment, std::string& error, const char* defines) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, defines, error);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, defines, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked here and go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

void Buffer::upload(GLenum target, const void* data, size_t bytes) {
  if (!id) glGenBuffers(1, &id);
  glBindBuffer(target, id);
  // Grows with half to spare and never shrinks: 1000 bytes into an empty buffer reserve 1500, so
  // 1400 then fits, while 1600 raises it to 2400.
  if (bytes > capacity) capacity = bytes + bytes / 2;
  // Orphaning keeps the driver from waiting on last frame's draws.
  glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

void* Buffer::map(GLenum target, size_t bytes) {
  if (!id) glGenBuffers(1, &id);
  glBindBuffer(target, id);
  if (bytes > capacity) capacity = bytes + bytes / 2;
  glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  // Mapping an empty range is a GL error, so this stops with the buffer created and bound.
  if (!bytes) return nullptr;
  // The storage is new, so nothing still drawing from the old one can be disturbed.
  return glMapBufferRange(target, 0, static_cast<GLsizeiptr>(bytes),
                          GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
}

}  // namespace engine::gpu
