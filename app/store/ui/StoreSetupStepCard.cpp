/*
 * Puts together a step card from a badge, a title, an explanation and the caller's content, and
 * restyles it as the step's state changes. The constructor lays the parts out once and ends in
 * setDone(false), so the first look comes from the same code as every later change.
 */
#include "store/ui/StoreSetupStepCard.h"

#include "ui/FieldFrame.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

StoreSetupStepCard::StoreSetupStepCard(int number, const QString &title, const QString &explanation,
                                       QWidget *content, QWidget *parent)
    : QFrame(parent)
    , m_number(number)
{
    // The style sheet in setDone selects on this property. A QLabel is a QFrame too, so a plain
    // QFrame rule would also draw the card's border around the labels inside.
    setProperty("setupStepCard", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("stepBadge"));
    m_badge->setTextFormat(Qt::PlainText);
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setFixedSize(28, 28);
    head->addWidget(m_badge);
    m_title = plainLabel(title, 16, 700, palette::ink, this);
    m_title->setObjectName(QStringLiteral("stepTitle"));
    head->addWidget(m_title, 1);
    column->addLayout(head);
    m_explanation = plainLabel(explanation, 13, 400, palette::muted, this);
    m_explanation->setWordWrap(true);
    column->addWidget(m_explanation);
    // A null content gives a card with texts only; otherwise the card becomes its parent and
    // deletes it with itself.
    if (content) {
        content->setParent(this);
        column->addWidget(content);
    }
    setDone(false);
}

void StoreSetupStepCard::setTexts(const QString &title, const QString &explanation)
{
    m_title->setText(title);
    m_explanation->setText(explanation);
}

void StoreSetupStepCard::setDone(bool done)
{
    m_done = done;
    const QColor edge = done ? palette::success : palette::border;
    setStyleSheet(QStringLiteral("QFrame[setupStepCard=\"true\"] { background: #FFFFFF; border: 1px solid %1; border-radius: 14px; }")
                      .arg(edge.name()));
    m_badge->setText(done ? QStringLiteral("✓") : QString::number(m_number));
    // The 14px radius is half of the fixed 28px badge, which makes it a circle.
    m_badge->setStyleSheet(QStringLiteral("QLabel#stepBadge { background: %1; color: %2; border-radius: 14px; "
                                          "font-weight: 700; }")
                               .arg(done ? palette::success.name() : palette::hoverFill.name(),
                                    done ? QStringLiteral("#FFFFFF") : palette::muted.name()));
}

}  // namespace quoven
