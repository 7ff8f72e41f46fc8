#pragma once

#include "core/state/Providers.h"
#include "menu/MenuRecords.h"
#include "menu/SignatureRecords.h"
#include "menu/ui/CustomersSeePanel.h"

#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <optional>

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace quoven {

template<class T>
class AsyncValueView;

// Card geometry of the signature tab for the width the cards have.
struct SignatureCardSize
{
    int width = 201;
    int height = 232;
    int pictureHeight = 110;
};
SignatureCardSize signatureCardSize(int availableWidth);

// The signature-dishes tab of the menu page: the ranking card with the
// limit, the picked dishes in order with their end dates, the add card, and
// for a user who may see reports what customers see. Every change is saved
// at once through the app's signature save queue, one PUT after another.
class SignatureDishesTab final : public QWidget
{
    Q_OBJECT
public:
    explicit SignatureDishesTab(ProviderContainer &container, QWidget *parent = nullptr);

    // Editor state (none before the settings were first read).
    const std::optional<QStringList> &picks() const { return m_picks; }
    int limit() const { return m_limit; }
    const QMap<QString, QString> &pinUntil() const { return m_pinUntil; }
    bool pinsTouched() const { return m_pinsTouched; }
    QStringList currentPicks() const;
    bool maySeeReports() const { return m_mayReports; }
    CustomersSeePanel *customersSeePanel() const { return m_panel; }

    // The editor's actions.
    void chooseLimit(int limit);
    void removePick(int index);
    void setSignaturePin(const QString &itemId, const QString &value);
    void queueSignatureSave();
    void addSignatureDish();
    void editSignaturePin(const QString &itemId, const QString &name);
    void pinSignatureDish(const QString &itemId, const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend struct SignatureTabActions;
    void render();
    void readSettingsIfDue();
    void updateReportAccess();
    QWidget *buildBody();
    QWidget *buildRankingCard();
    QWidget *buildPickCard(int index, const QHash<QString, MenuItem> &items, const SignatureCardSize &size);
    QWidget *buildAddCard(const SignatureCardSize &size);
    int gutter() const;
    QString storeId() const;

    ProviderContainer &m_container;
    std::optional<QStringList> m_picks;
    int m_limit = 6;
    QMap<QString, QString> m_pinUntil;
    bool m_pinsTouched = false;
    QSet<QString> m_notOnSale;
    std::optional<QString> m_loadedStore;
    bool m_settingsFresh = false;
    bool m_mayReports = false;

    AsyncValue<QJsonObject> m_settings;
    AsyncValue<QList<MenuItem>> m_items;
    AsyncValue<SignatureReport> m_report;
    Subscription m_reportSub;

    QStackedLayout *m_stack = nullptr;
    AsyncValueView<QJsonObject> *m_settingsFaces = nullptr;
    QWidget *m_ring = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_pageColumn = nullptr;
    AsyncValueView<QList<MenuItem>> *m_itemsFaces = nullptr;
    QPointer<QWidget> m_body;
    QPointer<CustomersSeePanel> m_panel;
    QWidget *m_closing = nullptr;
    int m_renderedWidth = -1;
};

}  // namespace quoven
