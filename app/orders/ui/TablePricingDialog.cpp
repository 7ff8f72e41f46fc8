/*
 * Lets the user choose between no time charge and an hourly rate for a table, and sends the
 * choice. The card keeps the chosen mode in m_hourly and redraws its two buttons and the rate
 * field from it. Saving checks the rate, copies what the request needs, dismisses the dialog and
 * starts sendTablePricing detached, so the request does not depend on the card. That coroutine
 * writes, reloads the table list and shows the outcome over the widget that opened the dialog.
 */
#include "orders/ui/TablePricingDialog.h"

#include "orders/TablesRepository.h"
#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/InputFormatters.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

namespace {

const QColor pricingLightTeal{0xE6, 0xF2, 0xF3};

// Runs after the dialog has been dismissed, so it works on its own copies and never touches the
// card. The context may become null while the request is under way.
QCoro::Task<> sendTablePricing(QPointer<QWidget> context, ProviderContainer *container, QString tableId, bool hourly,
                               qint64 rate)
{
    const AppLocalizations texts = appTextsOf(*container);
    const std::shared_ptr<TablesRepository> repository = container->read(tablesRepositoryProvider);
    const QString storeId = container->read(currentStoreIdProvider);
    std::exception_ptr failure;
    try {
        // Without hourly pricing the rate goes out as 0 whatever the field held: a leftover 60000
        // with hourly false is sent as 0.
        co_await repository->setPricing(storeId, tableId, hourly, hourly ? rate : 0);
    } catch (...) {
        // Kept for later, since co_await is not allowed inside a catch block and the result dialog
        // has to be awaited.
        failure = std::current_exception();
    }
    // Placed before the context check, so that the list reloads after success and failure alike,
    // even when the opening widget has gone and no dialog can be shown.
    container->invalidate(diningTablesProvider);
    if (!context)
        co_return;
    if (failure)
        co_await showResultDialog(context, texts, false, friendlyError(failure, texts));
    else
        co_await showResultDialog(context, texts, true);
}

// The dialog's card with its local state.
class TablePricingCard final : public QWidget
{
public:
    // Builds the rows from top to bottom and calls refresh() last, because refresh() uses both
    // mode buttons and the rate field without checking those pointers.
    TablePricingCard(DialogRoute &route, ProviderContainer &container, const DiningTable &table, QWidget *context)
        : m_route(&route)
        , m_container(&container)
        , m_table(table)
        , m_context(context)
        , m_texts(appTextsOf(container))
        , m_hourly(hourlyPricingActive(table))
    {
        setObjectName(QStringLiteral("table-pricing-body"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        column->addWidget(wrappedLabel(pick("Tính thêm phí theo thời gian ngồi (phòng riêng, billiards…)",
                                            "Add a fee based on time seated (private rooms, billiards…)"),
                                       appFont(13), palette::muted));
        auto *choices = new QHBoxLayout;
        choices->setSpacing(8);
        m_none = new SecondaryButton(pick("Không tính giờ", "No time charge"), [this] { choose(false); });
        m_none->setObjectName(QStringLiteral("pricing-mode-none"));
        m_byHour = new SecondaryButton(pick("Theo giờ", "By the hour"), [this] { choose(true); });
        m_byHour->setObjectName(QStringLiteral("pricing-mode-hourly"));
        choices->addWidget(m_none, 1);
        choices->addWidget(m_byHour, 1);
        column->addLayout(choices);

        AppTextField::Settings field;
        field.label = pick("Đơn giá mỗi giờ", "Rate per hour");
        field.key = QStringLiteral("pricing-rate");
        field.inputFormatters = {std::make_shared<DigitsOnlyInputFormatter>()};
        // A stored price below 1 leaves the field empty, so the placeholder shows instead of a
        // zero. Larger prices are shown grouped, and save() turns the text back into a number with
        // parseDigits.
        field.text = table.hourlyPrice >= 1 ? groupThousands(table.hourlyPrice) : QString();
        field.container = &container;
        // An edit removes the message left by a refused save. The callback uses m_error, which is
        // created further down, so it must not run before the constructor is done.
        field.onChanged = [this](const QString &) { setError({}); };
        m_rate = new AppTextField(field);
        if (m_rate->lineEdit())
            m_rate->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
        column->addWidget(m_rate);

        auto *info = new QWidget;
        info->setObjectName(QStringLiteral("pricing-info"));
        info->setStyleSheet(QStringLiteral("#pricing-info { background: #EEF3F1; border-radius: 12px; }"));
        auto *infoColumn = new QVBoxLayout(info);
        infoColumn->setContentsMargins(12, 10, 12, 10);
        infoColumn->setSpacing(4);
        infoColumn->addWidget(wrappedLabel(pick("Tính theo từng phút, không có giờ tối thiểu. Ngồi 30 phút trả nửa "
                                                "tiền giờ.",
                                                "Billed per minute, no minimum. 30 minutes costs half an hour."),
                                           appFont(12.5), palette::ink));
        infoColumn->addWidget(wrappedLabel(pick("Tiền bàn được chốt lúc đóng phiên. Đổi đơn giá sau không làm đổi "
                                                "hoá đơn cũ.",
                                                "The charge is locked when the session closes. Changing the rate "
                                                "later does not alter past bills."),
                                           appFont(12.5), palette::ink));
        column->addWidget(info);
        // Starts empty and hidden; from here on setError() decides both its text and its
        // visibility.
        m_error = wrappedLabel(QString(), appFont(13, 600), palette::errorText);
        m_error->setObjectName(QStringLiteral("pricing-error"));
        m_error->hide();
        column->addWidget(m_error);
        refresh();
    }

    // Either refuses and leaves the dialog open with an error line, or closes it and sends. A
    // failure of the request itself is therefore shown by sendTablePricing, not in this card.
    void save()
    {
        const qint64 rate = parseDigits(m_rate->text());
        // The rate matters just for hourly pricing: a rate of 0 stops here when m_hourly is true,
        // but passes when it is false.
        if (m_hourly && rate < 1) {
            setError(pick("Chọn tính theo giờ thì phải nhập đơn giá lớn hơn 0.",
                          "Choosing hourly pricing requires a rate above 0."));
            return;
        }
        // Copied into locals before dismiss(), as the card may not outlive its dialog. The
        // detached lambda captures these and not `this`.
        const bool hourly = m_hourly;
        const QPointer<QWidget> context = m_context;
        ProviderContainer *container = m_container;
        const QString id = m_table.id;
        m_route->dismiss();
        runDetached([context, container, id, hourly, rate]() { return sendTablePricing(context, container, id, hourly, rate); },
                    QStringLiteral("[orders] table pricing"));
    }

private:
    QString pick(const char *vi, const char *en) const
    {
        return pickText(m_texts, QString::fromUtf8(vi), QString::fromUtf8(en));
    }
    // Changes the mode without clearing the rate text, so going to "No time charge" and back does
    // not by itself lose a typed number. An old error is dropped because it may not fit the new
    // mode.
    void choose(bool hourly)
    {
        m_hourly = hourly;
        setError({});
        refresh();
    }
    // An empty string hides the label, so a card without an error gives it no room.
    void setError(const QString &error)
    {
        m_error->setText(error);
        m_error->setVisible(!error.isEmpty());
    }
    void refresh()
    {
        for (SecondaryButton *b : {m_none, m_byHour}) {
            // True for the button that matches the mode. With m_hourly false, m_none gives false
            // == false and is chosen, while m_byHour gives true == false and is not.
            const bool chosen = (b == m_byHour) == m_hourly;
            b->setBorderColour(chosen ? palette::brandTeal : palette::border);
            b->setBackground(chosen ? pricingLightTeal : palette::white);
        }
        m_rate->setFieldEnabled(m_hourly);
        // The placeholder shows a sample rate while the field counts, and says that the charge is
        // off while it does not.
        if (m_rate->lineEdit())
            m_rate->lineEdit()->setPlaceholderText(m_hourly ? QStringLiteral("60.000") : pick("0đ (đang tắt)", "0đ (off)"));
    }

    DialogRoute *m_route;
    ProviderContainer *m_container;
    DiningTable m_table;
    // The widget that opened the dialog, not the dialog itself: the result has to appear after
    // this card is closed.
    QPointer<QWidget> m_context;
    AppLocalizations m_texts;
    bool m_hourly;
    SecondaryButton *m_none = nullptr;
    SecondaryButton *m_byHour = nullptr;
    AppTextField *m_rate = nullptr;
    QLabel *m_error = nullptr;
};

}  // namespace

// The builder holds the opener through a QPointer and hands it to the card, which needs it again
// after saving.
void openTablePricingDialog(QWidget *context, ProviderContainer &container, const DiningTable &table)
{
    ProviderContainer *c = &container;
    const QPointer<QWidget> owner(context);
    openAppDialog(context, [c, table, owner](DialogRoute &route) -> QWidget * {
        const AppLocalizations texts = appTextsOf(*c);
        auto *body = new TablePricingCard(route, *c, table, owner);
        auto *cancel = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")),
                                           [&route] { route.dismiss(); });
        cancel->setObjectName(QStringLiteral("pricing-cancel"));
        // The button calls into the card through a plain pointer; both are placed in the same
        // dialog below, the card as content and the button as an action.
        auto *save = new AccentButton(pickText(texts, QStringLiteral("Lưu"), QStringLiteral("Save")),
                                      [body] { body->save(); });
        save->setObjectName(QStringLiteral("pricing-save"));
        AppDialog::Settings settings;
        settings.title = pickText(texts, QStringLiteral("Giá bàn"), QStringLiteral("Table pricing")) + QStringLiteral(" · ")
            + pickText(texts, QStringLiteral("Số bàn"), QStringLiteral("Table number")) + u' ' + table.tableNumber;
        settings.content = body;
        settings.actions = {cancel, save};
        settings.maxWidth = 460;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("table-pricing-dialog"));
        return dialog;
    });
}

}  // namespace quoven
