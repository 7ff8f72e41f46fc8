#pragma once

#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "ui/AppCard.h"
#include "ui/ReportAsyncView.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <optional>

namespace quoven {

// What the four analytics cards share: a titled section watching one member
// of its family (the key of its last build), a subtitle only while that
// member holds a value, the card's option as the trailing control, and the
// report body (loading face, refusal panel without retry, failure face whose
// Retry drops exactly that member). A card calls rewatch() when its option
// changes, so it watches the member of the new key.
template<class T>
class AnalyticsCardFrame : public QWidget
{
public:
    AnalyticsCardFrame(ProviderContainer &container, const AsyncFamily<T> &family, QString from, QString to,
                       QString controlKey, QWidget *parent)
        : QWidget(parent)
        , m_container(container)
        , m_family(&family)
        , m_from(std::move(from))
        , m_to(std::move(to))
        , m_column(new QVBoxLayout(this))
    {
        setObjectName(std::move(controlKey));
        m_column->setContentsMargins(0, 0, 0, 0);
    }

    QString watchedKey() const { return m_key; }
    QString from() const { return m_from; }
    QString to() const { return m_to; }
    QWidget *section() const { return m_section; }
    const AsyncValue<T> &shownValue() const { return m_value; }

protected:
    virtual QString buildKey() const = 0;
    virtual QString title(const AppLocalizations &texts) const = 0;
    virtual std::optional<QString> subtitleFor(const AppLocalizations &, const T &) const { return std::nullopt; }
    virtual QWidget *buildTrailing(const AppLocalizations &, const std::optional<T> &) { return nullptr; }
    virtual QWidget *buildBody(const AppLocalizations &texts, const T &value) = 0;

    AppLocalizations texts() const { return appTextsOf(m_container); }
    ProviderContainer &container() const { return m_container; }

    // Watches the member of buildKey(); the first call starts the card.
    void rewatch()
    {
        m_key = buildKey();
        QPointer<AnalyticsCardFrame> self(this);
        m_subscription = m_container.listen(
            (*m_family)(m_key),
            [self](const AsyncValue<T> &value) {
                if (!self)
                    return;
                self->m_value = value;
                self->render();
            },
            true);
    }

    // Builds the section again from the value held (an option that needs no
    // other member, such as the trend group).
    void render()
    {
        const AppLocalizations t = texts();
        TitledSection::Settings settings;
        settings.title = title(t);
        if (m_value.value)
            settings.subtitle = subtitleFor(t, *m_value.value);
        settings.trailing = buildTrailing(t, m_value.value);
        ProviderContainer *c = &m_container;
        const AsyncFamily<T> *family = m_family;
        const QString key = m_key;
        QPointer<AnalyticsCardFrame> self(this);
        settings.content = reportAsyncView<T>(
            m_value,
            [self, t](const T &value) -> QWidget * { return self ? self->buildBody(t, value) : new QWidget; }, t,
            [c, family, key] { c->invalidate((*family)(key)); });
        settings.key = objectName() + QStringLiteral("-khung");
        auto *built = new TitledSection(settings);
        // The pill that asked for this may sit in the section replaced: let
        // its event end first.
        if (m_section) {
            m_section->hide();
            m_column->removeWidget(m_section);
            m_section->deleteLater();
        }
        m_section = built;
        m_column->addWidget(built);
    }

private:
    ProviderContainer &m_container;
    const AsyncFamily<T> *m_family;
    QString m_from;
    QString m_to;
    QString m_key;
    Subscription m_subscription;
    AsyncValue<T> m_value;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_section;
};

}  // namespace quoven
