#include "host/HostPlatform.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <QByteArray>

#include <cstdio>
#include <iostream>
#include <dwmapi.h>
#include <io.h>
#include <shellapi.h>
#include <windows.h>

namespace quoven {

namespace {

// UTF-8 of a wide text, strict: an unpaired surrogate gives an empty text,
// as the argument's place in the list is kept.
QString strictUtf16(const wchar_t *text)
{
    if (!text)
        return {};
    const int length = int(wcsnlen(text, 32767));
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    QByteArray utf8(size, Qt::Uninitialized);
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, utf8.data(), size, nullptr, nullptr) <= 0)
        return {};
    return QString::fromUtf8(utf8);
}

void attachDebugConsole()
{
    if (!AllocConsole())
        return;
    FILE *unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
}

void applyTitleBarTheme(HWND window)
{
    DWORD light = 0;
    DWORD size = sizeof(light);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size) != ERROR_SUCCESS)
        return;  // missing or of another type: the system default stays
    const BOOL dark = light == 0 ? TRUE : FALSE;
    DwmSetWindowAttribute(window, 20 /* DWMWA_USE_IMMERSIVE_DARK_MODE */, &dark, sizeof(dark));
}

// Re-applies the title bar mode when the user switches Windows between
// light and dark while the program runs.
class TitleBarThemeFilter final : public QAbstractNativeEventFilter
{
public:
    explicit TitleBarThemeFilter(QWidget &window) : m_window(&window) {}
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "windows_generic_MSG" || !m_window)
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_DWMCOLORIZATIONCOLORCHANGED || msg->message == WM_SETTINGCHANGE) {
            if (msg->hwnd == reinterpret_cast<HWND>(m_window->winId()))
                applyTitleBarTheme(msg->hwnd);
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

}  // namespace

void attachHostConsole()
{
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        attachDebugConsole();
}

QStringList hostArguments()
{
    QStringList args;
    int count = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv)
        return args;
    for (int i = 1; i < count; ++i)
        args << strictUtf16(argv[i]);
    LocalFree(argv);
    return args;
}

QString hostCommandLine()
{
    // The text after the program name, as a GUI program's entry gets it.
    const wchar_t *line = GetCommandLineW();
    if (!line)
        return {};
    const wchar_t *p = line;
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"')
            ++p;
        if (*p)
            ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t')
            ++p;
    }
    while (*p == L' ' || *p == L'\t')
        ++p;
    return QString::fromWCharArray(p);
}

void followTitleBarTheme(QWidget &window)
{
    applyTitleBarTheme(reinterpret_cast<HWND>(window.winId()));
    static TitleBarThemeFilter *filter = nullptr;
    if (!filter) {
        filter = new TitleBarThemeFilter(window);
        QCoreApplication::instance()->installNativeEventFilter(filter);
    }
}

void preloadSecretServiceLibrary()
{
    // The credential store is part of the system, already loaded.
}

}  // namespace quoven
