#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <vector>

#include "platform/win32/process.h"

namespace liguang::platform {
namespace {

bool needs_quotes(const std::wstring& argument)
{
    return argument.empty() || argument.find_first_of(L" \t\n\v\"") != std::wstring::npos;
}

struct Child {
    HANDLE process = nullptr;
};

// Starts the program with `output` as its standard output; that handle is
// the only one it inherits.
Child start(const std::vector<std::wstring>& arguments, HANDLE output)
{
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<unsigned char> storage(size);
    auto attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size)) return {};
    HANDLE inherited[] = {output};
    UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof(inherited), nullptr,
                              nullptr);

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof(startup);
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = nullptr;
    startup.StartupInfo.hStdOutput = output;
    startup.StartupInfo.hStdError = nullptr;
    startup.lpAttributeList = attributes;
    PROCESS_INFORMATION process{};
    std::wstring line = command_line(arguments);
    BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                                  CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                                  &startup.StartupInfo, &process);
    DeleteProcThreadAttributeList(attributes);
    if (!started) return {};
    CloseHandle(process.hThread);
    return {process.hProcess};
}

}  // namespace

std::wstring quote_argument(const std::wstring& argument)
{
    if (!needs_quotes(argument)) return argument;
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count double only before a quote.
        if (c == L'"') quoted.append(backslashes * 2 + 1, L'\\');
        else quoted.append(backslashes, L'\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

std::wstring command_line(const std::vector<std::wstring>& arguments)
{
    std::wstring line;
    for (const std::wstring& argument : arguments) {
        if (!line.empty()) line += L' ';
        line += quote_argument(argument);
    }
    return line;
}

std::vector<std::wstring> curl_arguments(const std::wstring& url)
{
    return {L"curl.exe",
            L"-s",
            L"--max-time",
            std::to_wstring(fetch_seconds),
            L"--max-filesize",
            std::to_wstring(fetch_max_bytes),
            url};
}

bool run_to_file(const std::vector<std::wstring>& arguments, const std::wstring& path, unsigned timeout_ms)
{
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool finished = false;
    DWORD status = 1;
    if (Child child = start(arguments, file); child.process) {
        finished = WaitForSingleObject(child.process, timeout_ms) == WAIT_OBJECT_0;
        if (finished) {
            GetExitCodeProcess(child.process, &status);
        } else {
            TerminateProcess(child.process, 1);
            WaitForSingleObject(child.process, INFINITE);
        }
        CloseHandle(child.process);
    }
    const bool succeeded = finished && status == 0;
    // A failed download leaves nothing that could be taken for an answer.
    if (!succeeded) {
        SetFilePointer(file, 0, nullptr, FILE_BEGIN);
        SetEndOfFile(file);
    }
    CloseHandle(file);
    return succeeded;
}

}  // namespace liguang::platform
