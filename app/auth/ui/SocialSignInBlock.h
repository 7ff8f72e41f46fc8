#pragma once

#include "auth/ui/GoogleSignInButton.h"

#include <QPointer>
#include <QString>
#include <exception>

class QVBoxLayout;
class QWidget;

namespace quoven {

class AppLocalizations;

// The block under the sign-in and sign-up forms that offers the other ways
// in: 16 px above it, on a wide form the "hoặc" / "or" line first; the page
// adds its button to `column`.
struct SocialSignInBlock
{
    QWidget *block = nullptr;
    QVBoxLayout *column = nullptr;
    QWidget *divider = nullptr;  // none on a narrow form
};

SocialSignInBlock socialSignInBlock(const QString &name, bool withDivider, const AppLocalizations &texts,
                                    QWidget *parent);

// The block shows only while the server offers a way in.
void setSocialSignInShown(QWidget *block, QWidget *divider, bool shown);

// The Google button tells the page its failures (`fail`) and whether it is
// offered (`offered`), while the page is there.
template<class Page>
void reportGoogleTo(GoogleSignInButton::Settings &google, QPointer<Page> page,
                    void (Page::*fail)(const std::exception_ptr &), void (Page::*offered)(bool))
{
    google.onError = [page, fail](std::exception_ptr failure) {
        if (page)
            (page.data()->*fail)(failure);
    };
    google.onAvailabilityChanged = [page, offered](bool available) {
        if (page)
            (page.data()->*offered)(available);
    };
}

}  // namespace quoven
