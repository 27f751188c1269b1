/*
 * Loads the sound module at run time and hands back its SoundApi, or a message for the user saying
 * why it could not. loadSoundModule turns an empty path into SoundModuleName beside the
 * executable, then, under one mutex, looks the path up in a process-wide map before opening
 * anything. The platform's open loads the library, finds its glowSoundApi entry and calls it. Only
 * successful loads are remembered, so each path is opened at most once after it works, while a
 * failed one is tried again on the next call.
 */
#include "audio/api/SoundModule.h"

#include "audio/api/SoundApi.h"

#include <filesystem>
#include <map>
#include <mutex>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace audio {
namespace {

#ifdef _WIN32
// Turns GetLastError into text. FormatMessageW allocates the buffer, which LocalFree releases, and
// std::filesystem::path narrows the wide text.
std::string systemError()
{
    wchar_t *text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   GetLastError(), 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::string result = text ? std::filesystem::path(text).string() : "unknown error";
    LocalFree(text);
    // Trailing CR and LF are trimmed so the text can sit in the middle of a sentence.
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r'))
        result.pop_back();
    return result;
}

LoadedSoundModule open(const std::filesystem::path &file)
{
    // The libraries the module needs are found beside it, as the executable's are.
    HMODULE module = LoadLibraryExW(file.wstring().c_str(), nullptr,
                                    LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (!module)
        return {nullptr, "The sound module " + file.string() + " could not be loaded: " + systemError() +
                             " (a library it needs may be missing)"};
    auto *entry = reinterpret_cast<GlowSoundApiFunction *>(GetProcAddress(module, "glowSoundApi"));
    if (!entry)
        return {nullptr, "The sound module " + file.string() + " is not a sound module of this program"};
    return {entry(), {}};
}
#else
LoadedSoundModule open(const std::filesystem::path &file)
{
    // RTLD_NOW: a missing symbol shows now, as a message, not later as an abort.
    void *module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        // dlerror may return null, which is why the fallback text exists.
        const char *why = dlerror();
        return {nullptr, "The sound module " + file.string() + " could not be loaded: " +
                             (why ? why : "unknown error") + " (a library it needs may be missing)"};
    }
    auto *entry = reinterpret_cast<GlowSoundApiFunction *>(dlsym(module, "glowSoundApi"));
    if (!entry)
        return {nullptr, "The sound module " + file.string() + " is not a sound module of this program"};
    return {entry(), {}};
}
#endif

} // namespace

std::string executableFolder()
{
#ifdef _WIN32
    // Starts at MAX_PATH and doubles (260, then 520, ...) while the name fills the whole buffer,
    // because a name that does not fit is cut short and reported as the buffer's full size.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    return std::filesystem::path(path).parent_path().string();
#else
    std::error_code error;
    // The symlink names the running executable. On any error the folder is empty, so the module is
    // looked for as a bare file name relative to the current directory.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
#endif
}

LoadedSoundModule loadSoundModule(const std::string &path)
{
    const std::filesystem::path file =
        path.empty() ? std::filesystem::path(executableFolder()) / SoundModuleName : std::filesystem::path(path);
    // Function statics shared by every call; the lock makes the lookup and the insert one step
    // across threads.
    static std::mutex mutex;
    static std::map<std::filesystem::path, LoadedSoundModule> loaded;
    const std::lock_guard lock(mutex);
    if (auto found = loaded.find(file); found != loaded.end())
        return found->second;
    std::error_code error;
    // The file is checked first so a missing module gets its own message. The error_code form
    // reports an unreadable path as not found instead of throwing.
    if (!std::filesystem::is_regular_file(file, error))
        return {nullptr, "The sound module " + file.string() + " was not found: songs cannot be played or analysed"};
    LoadedSoundModule result = open(file);
    // Failures are not stored, so a later call with the same path retries.
    if (result.api)
        loaded.emplace(file, result);
    return result;
}

} // namespace audio
