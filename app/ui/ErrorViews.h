#pragma once

#include <QScrollArea>
#include <functional>
#include <optional>

namespace quoven {

// A page's failure face: the error-outline icon, the message and a
// "Retry" button (or the given label) in a scrolling column 100 px down,
// so a pull-to-refresh above it still works.
class ErrorRetryView final : public QScrollArea
{
    Q_OBJECT
public:
    ErrorRetryView(const QString &message, std::function<void()> onRetry,
                   std::optional<QString> retryLabel = std::nullopt, QWidget *parent = nullptr);
};

// A red-tinted box with a cross in a coral disc and the message in dark red.
class InlineErrorMessage final : public QWidget
{
    Q_OBJECT
public:
    explicit InlineErrorMessage(const QString &message, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

}  // namespace quoven
