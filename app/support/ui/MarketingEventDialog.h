#pragma once

#include "core/texts/AppTexts.h"
#include "core/net/ClientRequestId.h"
#include "core/state/HandedList.h"
#include "support/MarketingEvent.h"
#include "support/PromotionForm.h"
#include "ui/select/MultiSelectDialog.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quoven {

class AppTextField;
class PrimaryButton;
class ProviderContainer;
class SecondaryButton;
class StoreImageField;

// The promotion editor: creates an event, or edits the one it was opened
// with, checks the form, sends the event body and, after a save, reloads
// the events, confirms and closes itself. The card's body; its buttons sit
// in the AppDialog around it.
class MarketingEventDialog final : public QWidget
{
    Q_OBJECT
public:
    MarketingEventDialog(ProviderContainer &container, std::optional<MarketingEvent> event, QWidget *parent = nullptr);
    ~MarketingEventDialog() override;

    const PromotionForm &form() const { return m_form; }
    bool isSaving() const { return m_saving; }
    std::optional<QString> errorText() const { return m_error; }
    const std::shared_ptr<ClientRequestId> &requestId() const { return m_requestId; }
    // The field of a rule key while it is shown (null otherwise).
    AppTextField *ruleField(const QString &key) const;
    PrimaryButton *submitButton() const { return m_submit; }
    SecondaryButton *cancelButton() const { return m_cancel; }

    void setType(const QString &type);
    void setStatus(const QString &status);
    void setTargetType(const QString &targetType);
    void setMode(const QString &mode);
    void setDates(const QDate &start, const QDate &end);
    void setTimes(std::optional<PromotionTime> start, std::optional<PromotionTime> end);
    void setChosen(const QStringList &categories, const QStringList &items);
    // The span the date buttons offer for a value (today from the app clock).
    static std::pair<QDate, QDate> dateSpanFor(const QDate &value);

    void submitPromotion();

    // Builds the card with its actions for a route.
    static QWidget *buildCard(ProviderContainer &container, std::optional<MarketingEvent> event);

private:
    void rebuildDynamic();
    void setSaving(bool saving);
    void setError(std::optional<QString> error);
    void pickDate(bool start);
    void pickTime(bool start);
    void refreshSubmit();
    QWidget *pair(QWidget *first, QWidget *second);
    static QCoro::Task<> submitFlow(QPointer<MarketingEventDialog> self, ProviderContainer *container,
                                    MarketingEventBody body);
    static QCoro::Task<> pickDateFlow(QPointer<MarketingEventDialog> self, bool start);
    static QCoro::Task<> pickTimeFlow(QPointer<MarketingEventDialog> self, bool start);

    ProviderContainer &m_container;
    AppLocalizations m_texts;
    PromotionForm m_form;
    std::shared_ptr<ClientRequestId> m_requestId = std::make_shared<ClientRequestId>();
    bool m_saving = false;
    bool m_imageBusy = false;
    std::optional<QString> m_error;
    AppTextField *m_name = nullptr;
    AppTextField *m_description = nullptr;
    StoreImageField *m_banner = nullptr;
    QWidget *m_selects = nullptr;
    QVBoxLayout *m_dynamicLayout = nullptr;
    QPointer<QWidget> m_dynamic;
    QHash<QString, AppTextField *> m_ruleFields;
    QLabel *m_errorLabel = nullptr;
    PrimaryButton *m_submit = nullptr;
    SecondaryButton *m_cancel = nullptr;
    QWidget *m_submitRing = nullptr;
};

// The menu's items and categories an event can be aimed at. The menu sits
// above this area, so the shell hands the two lists in.
HandedList<MultiSelectOption> &promotionItemOptions();
HandedList<MultiSelectOption> &promotionCategoryOptions();

// Opens the editor for the event, or for a new one, and completes when it
// has closed. It reloads nothing itself: the editor does after a save.
QCoro::Task<> showMarketingEventDialog(QWidget *context, ProviderContainer &container,
                                       std::optional<MarketingEvent> event = std::nullopt);

// The 12-hour time picker dialog, starting at `initial` or 17:00; none when
// cancelled.
QCoro::Task<std::optional<PromotionTime>> showTimePickDialog(QWidget *context, AppLocalizations texts,
                                                             std::optional<PromotionTime> initial, QString title);

}  // namespace quoven
