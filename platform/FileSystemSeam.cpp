// SPDX-License-Identifier: GPL-3.0-or-later
// The seam that lets tests put another file system in place of the real one.
#include "platform/FileSystem.h"

namespace platform {

namespace {

// Null until a test substitutes a file system; the backend's RealFileSystem() serves otherwise.
FileSystem* g_current = nullptr;

}  // namespace

FileSystem& Fs() { return g_current ? *g_current : RealFileSystem(); }

ScopedFileSystem::ScopedFileSystem(FileSystem& replacement) : m_previous(g_current) { g_current = &replacement; }

ScopedFileSystem::~ScopedFileSystem() { g_current = m_previous; }

}  // namespace platform
