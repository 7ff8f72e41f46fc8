/*
 * Passes on what is typed in a text field, either at once or after a pause. Each edit reaches
 * changed(), which calls onChanged directly or stores the text and restarts the timer that will
 * report it. The timer exists only for a positive delay, so whether m_timer is null decides
 * between the two ways.
 */
#include "ui/SearchField.h"

#include "core/time/Clock.h"
#include "ui/AppTextField.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quoven {

void showSharedSearchText(QLineEdit *box, const QString &text)
{
    // With "ab " in the box and "ab" to show, nothing is set, so the typed space and the cursor
    // stay as they are.
    if (!box || box->text().trimmed() == text)
        return;
    box->setText(text);
}

SearchField::SearchField(Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(m_settings.padding);
    column->setSpacing(0);
    AppTextFieldSettings field;
    field.placeholder = m_settings.placeholder;
    field.prefixIcon = AppIcon::search;
    field.text = m_settings.text;
    field.key = QStringLiteral("searchField");
    field.onChanged = [this](const QString &text) { changed(text); };
    m_field = new AppTextField(std::move(field));
    column->addWidget(m_field);
    if (m_settings.delay.count() > 0) {
        m_timer = appClock().createTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &ClockTimer::timeout, this, [this] {
            if (m_settings.onChanged)
                m_settings.onChanged(m_pending);
        });
    }
}

SearchField::~SearchField()
{
    // The timer is a child and so outlives the members its handler reads; stopping it here keeps a
    // pending report from firing during destruction.
    if (m_timer)
        m_timer->stop();
}

QString SearchField::text() const
{
    return m_field->text();
}

void SearchField::setText(const QString &text)
{
    m_field->setText(text);
}

void SearchField::showSharedText(const QString &text)
{
    if (m_field->text().trimmed() == text)
        return;
    m_field->setText(text);
}

bool SearchField::isWaiting() const
{
    return m_timer && m_timer->isActive();
}

void SearchField::changed(const QString &text)
{
    if (m_timer) {
        // With a 300 ms delay, "a" at 0 ms and "ab" at 200 ms give one report, "ab", at 500 ms.
        m_timer->stop();
        m_pending = text;
        m_timer->start(m_settings.delay);
        return;
    }
    if (m_settings.onChanged)
        m_settings.onChanged(text);
}

InsetSearchLine insetSearchLine(SearchField::Settings settings, const QString &objectName)
{
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(16, 16, 16, 0);
    auto *field = new SearchField(std::move(settings));
    field->setObjectName(objectName);
    line->addWidget(field);
    box->hide();
    // The box has no parent yet, so the caller must place it; the field is its child and is
    // deleted with it.
    return {box, field};
}

}  // namespace quoven
