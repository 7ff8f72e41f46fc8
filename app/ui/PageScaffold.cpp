/*
 * Stacks an optional header row over the padded content, and puts a PageRefresh around the content
 * only when a refresh callback was given. The header and refresh pointers stay null when their
 * part is left out.
 */
#include "ui/PageScaffold.h"

#include "ui/PageRefresh.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quoven {

PageScaffold::PageScaffold(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (settings.headerAction) {
        // Wide or narrow, the action sits at the end of the header row.
        m_header = new QWidget;
        m_header->setObjectName(QStringLiteral("pageHeader"));
        auto *row = new QHBoxLayout(m_header);
        row->setContentsMargins(16, 8, 16, 8);
        row->addStretch(1);
        row->addWidget(settings.headerAction);
        column->addWidget(m_header);
    }
    // The body is created without a parent; whichever layout it is added to, here or inside
    // PageRefresh, gives it one and so its owner.
    auto *body = new QWidget;
    auto *inner = new QVBoxLayout(body);
    inner->setContentsMargins(settings.padding);
    inner->setSpacing(0);
    if (settings.content)
        inner->addWidget(settings.content);
    if (settings.onRefresh) {
        m_refresh = new PageRefresh(container, std::move(settings.onRefresh), body);
        // The stretch of 1 gives the body all the height the header leaves.
        column->addWidget(m_refresh, 1);
    } else {
        column->addWidget(body, 1);
    }
}

}  // namespace quoven
