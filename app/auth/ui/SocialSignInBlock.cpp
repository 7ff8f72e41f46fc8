/*
 * Builds the strip that a page puts under its form for the other ways in, and shows or hides it
 * later. The widgets belong to `parent` through Qt's object tree, so the returned struct only
 * carries plain pointers. The page appends its button to the column, which places it below the
 * divider.
 */
#include "auth/ui/SocialSignInBlock.h"

#include "core/texts/AppTexts.h"
#include "ui/FieldFrame.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quoven {

SocialSignInBlock socialSignInBlock(const QString &name, bool withDivider, const AppLocalizations &texts,
                                    QWidget *parent)
{
    SocialSignInBlock social;
    social.block = new QWidget(parent);
    social.block->setObjectName(name);
    social.column = new QVBoxLayout(social.block);
    social.column->setContentsMargins(0, 16, 0, 0);
    social.column->setSpacing(16);
    // Returning here leaves `divider` null, which setSocialSignInShown accepts.
    if (!withDivider)
        return social;
    social.divider = new QWidget(social.block);
    auto *row = new QHBoxLayout(social.divider);
    row->setContentsMargins(0, 0, 0, 0);
    // Two passes give line, word, line: only the first adds the word, and the equal stretch of 1
    // on both lines keeps it centred.
    for (int side = 0; side < 2; ++side) {
        auto *line = new QFrame(social.divider);
        line->setFrameShape(QFrame::HLine);
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background:#E4ECEA;border:none;"));
        row->addWidget(line, 1);
        if (side == 0)
            row->addWidget(wrappedLabel(pickText(texts, QStringLiteral("hoặc"), QStringLiteral("or")), appFont(13, 500),
                                        palette::muted, social.divider));
    }
    social.column->addWidget(social.divider);
    return social;
}

void setSocialSignInShown(QWidget *block, QWidget *divider, bool shown)
{
    if (divider)
        divider->setVisible(shown);
    if (block)
        block->setVisible(shown);
}

}  // namespace quoven
