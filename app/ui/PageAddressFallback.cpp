#include "ui/PageAddressFallback.h"

#include "core/texts/AppTexts.h"
#include "ui/CopyChip.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/ResultDialog.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

namespace {

// A wrapping label that asks for the width of its text on one line: a plain
// wrapping label asks for a guess of its own and would break a short address
// beside room to spare. Given less, it breaks only where it must.
class OneLineFirstLabel final : public QLabel
{
public:
    using QLabel::QLabel;

    QSize sizeHint() const override
    {
        const QMargins m = contentsMargins();
        const int line = fontMetrics().horizontalAdvance(text()) + m.left() + m.right() + 2 * margin() + 1;
        return {line, heightForWidth(line)};
    }
};

}  // namespace

PageAddressFallback::PageAddressFallback(ProviderContainer &container, Look look, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("pageAddressFallback"));
    const Qt::Alignment side = look.centred ? Qt::AlignHCenter : Qt::AlignLeft;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_sentence = plainLabel(QString(), look.px, 400, look.colour.isValid() ? look.colour : palette::muted, this);
    m_sentence->setObjectName(QStringLiteral("pageAddressSentence"));
    m_sentence->setWordWrap(true);
    m_sentence->setAlignment(side | Qt::AlignVCenter);
    column->addWidget(m_sentence);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // On a line of its own, the address breaks only when it is wider than
    // the room beside its chip.
    m_addressLabel = new OneLineFirstLabel(this);
    m_addressLabel->setTextFormat(Qt::PlainText);
    m_addressLabel->setFont(appFont(look.px, 600));
    QPalette ink = m_addressLabel->palette();
    ink.setColor(QPalette::WindowText, palette::ink);
    m_addressLabel->setPalette(ink);
    m_addressLabel->setObjectName(QStringLiteral("pageAddress"));
    m_addressLabel->setWordWrap(true);
    m_addressLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_addressLabel->setFocusPolicy(Qt::ClickFocus);
    m_addressLabel->setAlignment(side | Qt::AlignVCenter);
    m_copy = new CopyChip(container, QString(), false, this);
    m_copy->setObjectName(QStringLiteral("pageAddressCopy"));
    if (look.centred)
        row->addStretch(1);
    row->addWidget(m_addressLabel);
    row->addWidget(m_copy, 0, Qt::AlignVCenter);
    row->addStretch(1);
    column->addLayout(row);
}

void PageAddressFallback::showAddress(const QString &address)
{
    const AppLocalizations t = appTextsOf(m_container);
    m_address = address;
    m_sentence->setText(pickText(t, QStringLiteral("Không mở được trang. Bạn vào thẳng:"),
                                 QStringLiteral("Could not open the page. Go directly to:")));
    m_addressLabel->setText(address);
    m_copy->setCopyText(address);
    show();
}

DialogRoute *openPageAddressFallbackDialog(QWidget *context, ProviderContainer &container, const QString &address)
{
    ResultDialog dialog;
    dialog.success = false;
    // Room for a usual address on one line beside its copy chip.
    dialog.maxWidth = 440;
    ProviderContainer *c = &container;
    dialog.messageWidget = [c, address]() -> QWidget * {
        auto *piece = new PageAddressFallback(*c, {.px = 14, .colour = palette::muted, .centred = true});
        piece->showAddress(address);
        return piece;
    };
    return openResultDialog(context, appTextsOf(container), std::move(dialog));
}

}  // namespace quoven
