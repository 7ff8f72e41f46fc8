#pragma once

#include "core/texts/AppTexts.h"
#include "ui/AsyncValueView.h"

namespace quoven {

// The failure sentence of a report: friendlyError for a request refused with
// HTTP 400, "Đã có lỗi xảy ra" / "Something went wrong" for anything else.
QString reportErrorMessage(const std::exception_ptr &error, const AppLocalizations &texts);
// A report request the server refused (HTTP 400 or 403): retrying is useless.
bool isReportRefusal(const std::exception_ptr &error);
// The server refused the account this (HTTP 403).
bool isAccessRefusal(const std::exception_ptr &error);

// The report screens' async view: a refused first load shows its sentence
// without a button (panel "bao-cao-tu-choi"); anything else is asyncValueView
// with the standard texts and reportErrorMessage.
template<class T>
class ReportAsyncView final : public AsyncValueView<T>
{
public:
    ReportAsyncView(std::function<QWidget *(const T &)> builder, AppLocalizations texts, std::function<void()> onRetry,
                    QWidget *parent = nullptr)
        : AsyncValueView<T>([b = std::move(builder)](const T &value, bool) { return b(value); },
                            settingsFor(texts, std::move(onRetry)), parent)
        , m_texts(std::move(texts))
    {
    }

    void setValue(const AsyncValue<T> &value) override
    {
        if (!value.hasValue() && value.hasError() && isReportRefusal(value.error)) {
            this->presentPanel(QStringLiteral("bao-cao-tu-choi"), reportErrorMessage(value.error, m_texts));
            return;
        }
        AsyncValueView<T>::setValue(value);
    }

private:
    static AsyncViewSettings settingsFor(const AppLocalizations &texts, std::function<void()> onRetry)
    {
        AsyncViewSettings settings;
        settings.retryLabel = pickText(texts, QStringLiteral("Thử lại"), QStringLiteral("Retry"));
        settings.reconnectingText = pickText(texts, QStringLiteral("Mất kết nối. Đang thử lại…"),
                                             QStringLiteral("Connection lost. Retrying…"));
        settings.errorText = [texts](const std::exception_ptr &error) -> std::optional<QString> {
            return reportErrorMessage(error, texts);
        };
        settings.onRetry = std::move(onRetry);
        return settings;
    }

    AppLocalizations m_texts;
};

template<class T>
ReportAsyncView<T> *reportAsyncView(const AsyncValue<T> &value, std::function<QWidget *(const T &)> builder,
                                    AppLocalizations texts, std::function<void()> onRetry, QWidget *parent = nullptr)
{
    auto *view = new ReportAsyncView<T>(std::move(builder), std::move(texts), std::move(onRetry), parent);
    view->setValue(value);
    return view;
}

}  // namespace quoven
