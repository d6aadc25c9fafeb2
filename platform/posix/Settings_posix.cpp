// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store on POSIX systems: one INI file per application in the user's configuration folder.
#include "platform/SettingsBackend.h"

#include "platform/Text.h"
#include "platform/posix/AtomicFile.h"
#include "platform/posix/FolderCase.h"
#include "platform/posix/IniFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <vector>

namespace platform {

namespace {

constexpr const char* kFileName = "settings.ini";
constexpr const char* kLockName = "settings.ini.lock";

struct Operation {
  enum class Kind { Write, DeleteSection, DeleteApplication } kind;
  std::u16string section;
  std::u16string key;
  std::u16string value;
};

// One change applied to a file; removed tells whether the application was deleted and not written since.
void Apply(IniFile& file, bool& removed, const Operation& operation) {
  switch (operation.kind) {
    case Operation::Kind::Write:
      file.Set(operation.section, operation.key, operation.value);
      removed = false;
      break;
    case Operation::Kind::DeleteSection: file.RemoveSection(operation.section); break;
    case Operation::Kind::DeleteApplication:
      file.Clear();
      removed = true;
      break;
  }
}

// ${XDG_CONFIG_HOME:-$HOME/.config}; a relative XDG_CONFIG_HOME is ignored, as the XDG rules say.
std::string ConfigHome() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return xdg;
  std::string home;
  if (const char* env = std::getenv("HOME"); env && env[0] == '/') {
    home = env;
  } else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && user->pw_dir[0] == '/') {
    home = user->pw_dir;
  }
  return home.empty() ? std::string() : posix::JoinPath(home, ".config");
}

// The application's name becomes one folder name: nothing that would lead elsewhere.
bool UsableName(const std::u16string& application) {
  return !application.empty() && application != u"." && application != u".." &&
         application.find(u'/') == std::u16string::npos && application.find(u'\0') == std::u16string::npos;
}

bool FolderExists(const std::string& folder) {
  struct stat st;
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int MakeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = slash == std::string::npos ? folder : folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    if (slash == std::string::npos) break;
  }
  return FolderExists(folder) ? 0 : ENOTDIR;
}

// An exclusive flock on the lock file beside the settings file, held while the object lives.
class FileLock {
public:
  explicit FileLock(const std::string& folder) : m_path(posix::JoinPath(folder, kLockName)) {
    for (int attempt = 0; attempt < 100 && m_error == 0; ++attempt) {
      if ((m_error = MakeFolders(folder)) != 0) return;
      m_fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
      if (m_fd < 0) {
        m_error = errno;
        return;
      }
      while (flock(m_fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        m_error = errno;
        Release();
        return;
      }
      // A copy that deleted the application removed this lock file while we waited; lock the new one instead.
      struct stat held, current;
      if (fstat(m_fd, &held) == 0 && stat(m_path.c_str(), &current) == 0 && held.st_dev == current.st_dev &&
          held.st_ino == current.st_ino) {
        return;
      }
      Release();
    }
    if (m_error == 0) m_error = EAGAIN;
  }
  ~FileLock() { Release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  int Error() const { return m_error; }
  // Removes the lock file while it is held: waiting copies see that and start again.
  void Remove() { unlink(m_path.c_str()); }

private:
  void Release() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
  }
  std::string m_path;
  int m_fd = -1;
  int m_error = 0;
};

class PosixSettings : public SettingsBackend {
public:
  explicit PosixSettings(std::string home) : m_home(std::move(home)) {}

  std::optional<std::u16string> Read(const std::u16string& application, const std::u16string& section,
                                     const std::u16string& key) override {
    Application* app = Find(application);
    if (!app) return std::nullopt;
    return app->view.Get(section, key);
  }

  bool Write(const std::u16string& application, const std::u16string& section, const std::u16string& key,
             const std::u16string& value) override {
    return Record(application, {Operation::Kind::Write, section, key, value});
  }

  bool DeleteSection(const std::u16string& application, const std::u16string& section) override {
    return Record(application, {Operation::Kind::DeleteSection, section, {}, {}});
  }

  bool DeleteApplication(const std::u16string& application) override {
    return Record(application, {Operation::Kind::DeleteApplication, {}, {}, {}});
  }

  bool Flush() override {
    bool ok = true;
    for (auto& [name, app] : m_applications) {
      if (!app.pending.empty() && !FlushApplication(name, app)) ok = false;
    }
    return ok;
  }

private:
  struct Application {
    IniFile view;  // the file as first read, with this run's changes applied
    std::vector<Operation> pending;
  };

  std::string Folder(const std::u16string& application) const {
    return posix::JoinPath(m_home, NativeFromText(application));
  }

  // The application's state, read from its file on first use; null when it cannot have a file.
  Application* Find(const std::u16string& application) {
    if (m_home.empty() || !UsableName(application)) return nullptr;
    auto it = m_applications.find(application);
    if (it == m_applications.end()) {
      Application app;
      std::string bytes;
      if (posix::ReadWholeFile(posix::JoinPath(Folder(application), kFileName), bytes) == 0) {
        app.view = IniFile::Parse(bytes);
      }
      it = m_applications.emplace(application, std::move(app)).first;
    }
    return &it->second;
  }

  bool Record(const std::u16string& application, Operation operation) {
    Application* app = Find(application);
    if (!app) return false;
    bool removed = false;
    Apply(app->view, removed, operation);
    app->pending.push_back(std::move(operation));
    return true;
  }

  // Merges this run's changes into the file as it is on disk now, so that keys another copy of the program
  // wrote meanwhile stay, and replaces it in one piece.
  bool FlushApplication(const std::u16string& application, Application& app) {
    const std::string folder = Folder(application);
    const std::string path = posix::JoinPath(folder, kFileName);
    bool writes = false;
    for (const Operation& operation : app.pending) writes = writes || operation.kind == Operation::Kind::Write;
    if (!writes && !FolderExists(folder)) {
      app.pending.clear();  // deletions of what is not there
      return true;
    }

    FileLock lock(folder);
    if (lock.Error() != 0) return false;
    std::string onDisk;
    const int readError = posix::ReadWholeFile(path, onDisk);
    if (readError != 0 && readError != ENOENT) return false;  // never replace a file we could not read
    IniFile merged = IniFile::Parse(onDisk);
    bool removed = false;
    for (const Operation& operation : app.pending) Apply(merged, removed, operation);

    if (removed && merged.Empty()) {
      if (unlink(path.c_str()) != 0 && errno != ENOENT) return false;
      lock.Remove();
      rmdir(folder.c_str());  // only when nothing else lives there
    } else {
      const std::string bytes = merged.Serialise();
      const bool changed = readError == ENOENT || bytes != onDisk;
      if (changed && posix::WriteFileAtomically(path, bytes, 0600) != 0) return false;
    }
    app.view = std::move(merged);
    app.pending.clear();
    return true;
  }

  std::string m_home;
  std::map<std::u16string, Application> m_applications;
};

}  // namespace

std::unique_ptr<SettingsBackend> OpenUserSettings() { return std::make_unique<PosixSettings>(ConfigHome()); }

}  // namespace platform
