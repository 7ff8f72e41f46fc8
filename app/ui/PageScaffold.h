#pragma once

#include <QCoro/QCoroTask>
#include <QMargins>
#include <QWidget>
#include <functional>

namespace quoven {

class PageRefresh;
class ProviderContainer;

// The frame of a page: an optional header holding the page's action at its
// end (16 across, 8 down), then the content inside `padding`, wrapped in a
// PageRefresh when the page has a refresh of its own.
class PageScaffold final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        QWidget *content = nullptr;
        QWidget *headerAction = nullptr;
        std::function<QCoro::Task<>()> onRefresh{};
        QMargins padding{16, 0, 16, 16};
    };

    PageScaffold(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);

    QWidget *header() const { return m_header; }
    PageRefresh *pageRefresh() const { return m_refresh; }

private:
    QWidget *m_header = nullptr;
    PageRefresh *m_refresh = nullptr;
};

}  // namespace quoven
