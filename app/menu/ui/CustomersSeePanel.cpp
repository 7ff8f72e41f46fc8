/*
 * Combines two inputs that arrive separately: the signature report, watched through its provider,
 * and the tab's Inputs, passed in through setInputs(). When either changes, the kept report goes
 * to m_view again, and its data callback is build(), which makes the sections. The sections read
 * m_inputs while they are built, so new inputs have to be stored before the view gets its value.
 * Pin buttons change no state here; they hand the dish's id and name to the tab's callback.
 */
#include "menu/ui/CustomersSeePanel.h"

#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "menu/SignaturePanelLines.h"
#include "menu/SignatureProviders.h"
#include "ui/AppCard.h"
#include "ui/Buttons.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/ReportAsyncView.h"
#include "ui/ReportTable.h"
#include "ui/StatusChip.h"
#include "ui/VirtualTileGrid.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace quoven {

CustomersSeePanel::CustomersSeePanel(ProviderContainer &container, Inputs inputs, PinAction pinAction,
                                     QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_inputs(std::move(inputs))
    , m_pinAction(std::move(pinAction))
{
    setObjectName(QStringLiteral("customers-see-panel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Taken as a pointer so that the invalidate callback below can capture it by value without
    // copying the container.
    ProviderContainer *c = &container;
    // The view starts from m_report as it stands before the provider has delivered a value. The
    // last callback just invalidates the provider; whatever report follows comes back through the
    // watch below.
    m_view = reportAsyncView<SignatureReport>(
        m_report, [this](const SignatureReport &report) { return build(report); }, appTextsOf(container),
        [c] { c->invalidate(signatureReportProvider); });
    column->addWidget(m_view);
    // Registered once m_view exists, because the handler dereferences it. The value is kept in
    // m_report so that setInputs() can show the same report again later.
    watch(this, container, signatureReportProvider, [this](const AsyncValue<SignatureReport> &v) {
        m_report = v;
        m_view->setValue(m_report);
    });
}

// Hands the kept report to the view again so that the sections can be made from the new picks,
// limit and names. The provider is not touched, so a change of picks does not itself ask for
// another report.
void CustomersSeePanel::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    m_view->setValue(m_report);
}

// Returns a new tree without a parent, left to the view that called. The first two sections are
// added even when they have nothing to list and then show a note; the clearance section is left
// out entirely.
QWidget *CustomersSeePanel::build(const SignatureReport &report)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const QHash<QString, QString> names = signatureShownNames(m_inputs.itemNames, report);
    column->addWidget(shownSection(report, names));
    column->addWidget(autoSection(report));
    if (!report.clearStock.isEmpty())
        column->addWidget(clearanceSection(report));
    return box;
}

// Chips are numbered in the order of displayIds, which is the order the customer sees. The picks
// that are not shown follow without a number, each with its reason.
QWidget *CustomersSeePanel::shownSection(const SignatureReport &report, const QHash<QString, QString> &names)
{
    const AppLocalizations t = appTextsOf(m_container);
    const QString deleted = pickText(t, QStringLiteral("Món đã xoá"), QStringLiteral("Deleted dish"));
    TitledSection::Settings s;
    s.title = pickText(t, QStringLiteral("Khách đang thấy"), QStringLiteral("What customers see"));
    s.key = QStringLiteral("dac-trung-khach-thay");
    if (report.displayIds.isEmpty()) {
        s.content = emptyNote(
            pickText(t, QStringLiteral("Chưa có món nào hiện cho khách."), QStringLiteral("No dishes are shown to customers yet.")));
        return new TitledSection(s);
    }
    auto *chips = new WrapRow(8, 8);
    for (int i = 0; i < report.displayIds.size(); ++i) {
        const QString &id = report.displayIds[i];
        // Tested against currentPicks, not picks: a displayed dish whose id is in picks but not in
        // currentPicks is labelled as automatic.
        const bool pinned = m_inputs.currentPicks.contains(id);
        // The first id, named "Bún chả" and pinned, reads "1. Bún chả · Pinned" in English. An id
        // without a known name gets the deleted-dish text in place of the name.
        const QString text = QString::number(i + 1) + QStringLiteral(". ") + names.value(id, deleted) +
                             QStringLiteral(" · ") +
                             (pinned ? pickText(t, QStringLiteral("Ghim"), QStringLiteral("Pinned"))
                                     : pickText(t, QStringLiteral("Tự động"), QStringLiteral("Auto")));
        auto *chip = new StatusChip(text, pinned ? ChipTone::primary : ChipTone::neutral);
        chip->setObjectName(QStringLiteral("khach-thay-") + id);
        chips->addWidget(chip);
    }
    for (const SignaturePin &pin : signatureHiddenPins(report, m_inputs.picks, m_inputs.currentPicks)) {
        // The name falls back in three steps: the shared name table, then the name carried by the
        // pin itself, then the deleted-dish text.
        const QString name = names.contains(pin.menuItemId) ? names.value(pin.menuItemId) : pin.name.value_or(deleted);
        // onSale is tested first, so a pin that is both off sale and expired reads "Not on sale";
        // a hidden pin that is still on sale reads "Expired".
        const QString why = !pin.onSale ? pickText(t, QStringLiteral("Ngừng bán"), QStringLiteral("Not on sale"))
                                        : pickText(t, QStringLiteral("Hết hạn"), QStringLiteral("Expired"));
        auto *chip = new StatusChip(name + QStringLiteral(" · ") + why, ChipTone::warning);
        chip->setObjectName(QStringLiteral("ghim-khong-hien-") + pin.menuItemId);
        chips->addWidget(chip);
    }
    s.content = chips;
    return new TitledSection(s);
}

// Shared by the auto and clearance rows. A dish already in currentPicks gets a plain chip, so it
// cannot be pinned a second time from here; the others get a button.
QWidget *CustomersSeePanel::pinControl(const QString &id, const QString &name)
{
    const AppLocalizations t = appTextsOf(m_container);
    if (m_inputs.currentPicks.contains(id))
        return new StatusChip(pickText(t, QStringLiteral("Ghim"), QStringLiteral("Pinned")), ChipTone::primary);
    // Copied so that the button's callback carries its own action, id and name and does not reach
    // back into the panel.
    const PinAction action = m_pinAction;
    auto *button = new SecondaryButton(pickText(t, QStringLiteral("Ghim"), QStringLiteral("Pin")), [action, id, name] {
        if (action)
            action(id, name);
    });
    button->setObjectName(QStringLiteral("ghim-") + id);
    button->setBodyHeight(40);
    // Counts picks, not currentPicks. With a limit of 6 and six picks the button is disabled, even
    // if just four of them are in currentPicks.
    button->setEnabled(m_inputs.picks.size() < m_inputs.limit);
    return button;
}

QWidget *CustomersSeePanel::autoSection(const SignatureReport &report)
{
    const AppLocalizations t = appTextsOf(m_container);
    TitledSection::Settings s;
    s.title = signatureAutoTitle(t, report.windowDays);
    s.key = QStringLiteral("dac-trung-tu-dong");
    auto *content = new QWidget;
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    // The 20 in this note is fixed text, not read from the report, so it does not follow a change
    // of the threshold.
    if (report.autoPicks.isEmpty()) {
        rows->addWidget(emptyNote(pickText(
            t, QStringLiteral("Chưa có món nào đủ dữ liệu (cần ít nhất 20 phần trong cửa sổ)."),
            QStringLiteral("No dish has enough data yet (needs at least 20 sold in the window)."))));
    }
    // Best first, whatever order the report lists them in; equal scores
    // keep the report's order.
    QList<SignatureCandidate> byScore = report.autoPicks;
    // Sorts the local copy, as the report is const. Scores A 3, B 5, C 3 come out as B, A, C; a
    // plain std::sort could swap A and C.
    std::stable_sort(byScore.begin(), byScore.end(),
                     [](const SignatureCandidate &a, const SignatureCandidate &b) { return a.score > b.score; });
    for (const SignatureCandidate &c : std::as_const(byScore)) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("tu-dong-") + c.menuItemId);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto *head = new QHBoxLayout;
        head->setSpacing(8);
        head->addWidget(plainLabel(c.name, 14, 700, palette::ink));
        head->addWidget(new StatusChip(pickText(t, QStringLiteral("Điểm "), QStringLiteral("Score ")) +
                                           t.formatDecimal(c.score),
                                       ChipTone::info));
        head->addStretch(1);
        texts->addLayout(head);
        QLabel *figures = plainLabel(signatureFiguresLine(t, c.components), 12, 400, palette::muted);
        figures->setWordWrap(true);
        figures->setObjectName(QStringLiteral("ly-do-") + c.menuItemId);
        texts->addWidget(figures);
        // The stretch gives the texts all the spare width, which keeps the pin control at the
        // right edge of the row.
        line->addLayout(texts, 1);
        line->addWidget(pinControl(c.menuItemId, c.name), 0, Qt::AlignVCenter);
        rows->addWidget(row);
        rows->addWidget(new HairlineDivider);
    }
    // The exact opposite of the enable test in pinControl(), so the note appears when the Pin
    // buttons are disabled and explains why. It stands outside the loop and also shows when there
    // are no auto picks.
    if (m_inputs.picks.size() >= m_inputs.limit) {
        QLabel *full = emptyNote(signatureFullNote(t, m_inputs.limit));
        full->setObjectName(QStringLiteral("dac-trung-da-du"));
        rows->addWidget(full);
    }
    s.content = content;
    return new TitledSection(s);
}

// Has no empty note of its own: build() calls it just for a report whose clearStock has items.
QWidget *CustomersSeePanel::clearanceSection(const SignatureReport &report)
{
    const AppLocalizations t = appTextsOf(m_container);
    TitledSection::Settings s;
    s.title = pickText(t, QStringLiteral("Nên đẩy để giải toả tồn kho"), QStringLiteral("Push these to clear stock"));
    s.subtitle = pickText(
        t,
        QStringLiteral("Doanh thu ước tính nếu bán hết phần dư, tính theo GIÁ BÁN — không phải tiền vốn đang tồn "
                       "(kho chưa lưu giá vốn)."),
        QStringLiteral("Estimated revenue if the surplus sells, at SELLING price — not the capital tied up (stock "
                       "has no cost price)."));
    s.key = QStringLiteral("dac-trung-giai-toa");
    auto *content = new QWidget;
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    for (const ClearanceItem &item : report.clearStock) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("giai-toa-") + item.menuItemId);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(3);
        texts->addWidget(plainLabel(item.name + QStringLiteral(" · ") + formatMoney(item.price), 14, 700, palette::ink));
        // Only the English text needs a singular: 1 gives "1 surplus portion" and 3 gives "3
        // surplus portions", while Vietnamese uses one form for both.
        const QString portions =
            pickText(t, QString::number(item.excessPortions) + QStringLiteral(" phần dư"),
                     item.excessPortions == 1 ? QStringLiteral("1 surplus portion")
                                              : QString::number(item.excessPortions) + QStringLiteral(" surplus portions"));
        QLabel *summary = plainLabel(portions + QStringLiteral(" · ≈ ") + formatMoney(item.clearingRevenue) +
                                         pickText(t, QStringLiteral(" nếu bán hết"), QStringLiteral(" if all sold")),
                                     13, 500, palette::ink);
        // This name repeats in each row, as does the ingredient name below, so a lookup has to
        // start from the row's own "giai-toa-" plus id widget.
        summary->setObjectName(QStringLiteral("giai-toa-tom-tat"));
        texts->addWidget(summary);
        for (const ExcessIngredient &ing : item.ingredients) {
            const QString qty = t.formatDecimal(ing.excessQuantity);
            // The word for surplus sits in a different place per language: a quantity text of "2"
            // reads "Bò: dư 2 kg" in Vietnamese and "Beef: 2 kg surplus" in English.
            const QString text = pickText(t, ing.name + QStringLiteral(": dư ") + qty + QLatin1Char(' ') + ing.unit,
                                          ing.name + QStringLiteral(": ") + qty + QLatin1Char(' ') + ing.unit +
                                              QStringLiteral(" surplus"));
            QLabel *muted = plainLabel(text, 12, 400, palette::muted);
            muted->setObjectName(QStringLiteral("giai-toa-nguyen-lieu"));
            texts->addWidget(muted);
        }
        line->addLayout(texts, 1);
        // A dish that is also among the auto picks gets a second control here, under the same
        // rules and with the same object name when it is a button.
        line->addWidget(pinControl(item.menuItemId, item.name), 0, Qt::AlignVCenter);
        rows->addWidget(row);
        rows->addWidget(new HairlineDivider);
    }
    s.content = content;
    return new TitledSection(s);
}

}  // namespace quoven
