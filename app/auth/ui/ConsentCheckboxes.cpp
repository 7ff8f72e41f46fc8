/*
 * Builds two consent rows, each a checkbox whose label is a sentence with a link inside it, and
 * keeps their look in step with the ticks and the error text. A click calls the owner's callback,
 * which stores the wanted value; the owner then calls setTicks to make the box show it. setTicks
 * and setErrorText both end in refreshLook, which works out the red marks from the two together. A
 * link opens its page, and a failure reveals the address below the rows.
 */
#include "auth/ui/ConsentCheckboxes.h"

#include "auth/LegalPages.h"
#include "core/texts/AppTexts.h"
#include "ui/AppCheckbox.h"
#include "ui/FieldFrame.h"
#include "ui/PageAddressFallback.h"
#include "ui/TextLinkButton.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

namespace {

// The label column starts after the 20 px box and its 10 px gap.
constexpr int kConsentLabelIndent = 30;

// Recolours the plain text around a link through its palette; the link itself takes its colour
// through setLook.
void paintConsentWords(const QList<QLabel *> &words, const QColor &colour)
{
    for (QLabel *word : words) {
        QPalette pal = word->palette();
        pal.setColor(QPalette::WindowText, colour);
        word->setPalette(pal);
    }
}

}  // namespace

// Builds callbacks that write straight into the owner's two bools. Both pointers must be non-null
// and outlive the widget, since they are written at each click. The value is stored before
// `changed` runs, so that function already sees the new tick; an empty `changed` is skipped.
ConsentCheckboxes::Options ConsentCheckboxes::Options::keptIn(QString termsKey, QString privacyKey, bool *terms,
                                                             bool *privacy, std::function<void()> changed)
{
    Options options;
    options.termsKey = std::move(termsKey);
    options.privacyKey = std::move(privacyKey);
    options.onTermsChanged = [terms, changed](bool value) {
        *terms = value;
        if (changed)
            changed();
    };
    options.onPrivacyChanged = [privacy, changed](bool value) {
        *privacy = value;
        if (changed)
            changed();
    };
    return options;
}

ConsentCheckboxes::ConsentCheckboxes(ProviderContainer &container, Options options, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("consentCheckboxes"));
    const AppLocalizations t = appTextsOf(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Row terms = makeRow(options.termsKey, pickText(t, QStringLiteral("Điều khoản sử dụng"), QStringLiteral("Terms of service")),
                        termsOfServiceUrl(), std::move(options.onTermsChanged));
    Row privacy = makeRow(options.privacyKey,
                          pickText(t, QStringLiteral("Chính sách bảo mật"), QStringLiteral("Privacy policy")),
                          privacyPolicyUrl(), std::move(options.onPrivacyChanged));
    m_terms = terms.box;
    // The handlers are kept beside the boxes because locking replaces them with empty ones, and
    // unlocking needs the originals back.
    m_onTerms = terms.changed;
    m_onPrivacy = privacy.changed;
    m_termsLink = terms.link;
    m_termsWords = terms.words;
    m_privacy = privacy.box;
    m_privacyLink = privacy.link;
    m_privacyWords = privacy.words;
    column->addWidget(m_terms);
    column->addWidget(m_privacy);

    m_error = plainLabel(QString(), 12.5, 400, palette::errorText, this);
    m_error->setObjectName(QStringLiteral("consent-error"));
    m_error->setWordWrap(true);
    m_error->setContentsMargins(kConsentLabelIndent, 2, 0, 0);
    m_error->hide();
    column->addWidget(m_error);

    m_failedPage = new PageAddressFallback(container, {.px = 12.5, .colour = palette::muted}, this);
    m_failedPage->setObjectName(QStringLiteral("consent-page-failed"));
    m_failedPage->setContentsMargins(kConsentLabelIndent, 4, 0, 0);
    m_failedPage->hide();
    column->addWidget(m_failedPage);
}

ConsentCheckboxes::Row ConsentCheckboxes::makeRow(const QString &key, const QString &pageName, const QString &address,
                                                  std::function<void(bool)> changed)
{
    const AppLocalizations t = appTextsOf(m_container);
    // The sentence around the page name, split where the name goes.
    const QString before = pickText(t, QStringLiteral("Tôi đã đọc và đồng ý với "), QStringLiteral("I have read and agree to Quoven's "));
    const QString after = pickText(t, QStringLiteral(" của Quoven."), QStringLiteral("."));

    Row row;
    row.box = new AppCheckbox(this);
    row.box->setObjectName(key);
    // The visible label is three separate widgets, so the whole sentence is also given as one text
    // for assistive tools.
    row.box->setSemanticLabel(before + pageName + after);
    row.box->setAccessibleName(before + pageName + after);
    auto *sentence = new QWidget(row.box);
    auto *line = new QHBoxLayout(sentence);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    auto *head = plainLabel(before, 14, 500, palette::ink, sentence);
    row.link = new TextLinkButton(pageName, [this, address] { openConsentPage(address); }, sentence);
    row.link->setObjectName(key + QStringLiteral("-link"));
    row.link->setLook(palette::deepTeal, 14, 600);
    row.link->setClickCursor(true);
    // Held to the height of the words beside it, so the link does not make the line taller.
    row.link->setFixedHeight(head->sizeHint().height());
    auto *tail = plainLabel(after, 14, 500, palette::ink, sentence);
    line->addWidget(head);
    line->addWidget(row.link);
    line->addWidget(tail);
    line->addStretch(1);
    row.box->setLabel(sentence);
    row.words = {head, tail};
    row.changed = std::move(changed);
    row.box->setOnChanged(row.changed);
    return row;
}

// The look is refreshed as well because the marks depend on the ticks: with an error showing,
// setTicks(true, false) clears the red from the terms row and leaves it on the privacy row.
void ConsentCheckboxes::setTicks(bool terms, bool privacy)
{
    m_terms->setValue(terms);
    m_privacy->setValue(privacy);
    refreshLook();
}

void ConsentCheckboxes::setErrorText(const std::optional<QString> &text)
{
    // An empty text is stored as none, so "" hides the error line and unmarks both rows just as
    // nullopt does.
    m_errorText = text && !text->isEmpty() ? text : std::nullopt;
    refreshLook();
}

void ConsentCheckboxes::setBoxesEnabled(bool enabled)
{
    // Only the boxes lock: the page links stay usable while a request runs.
    m_terms->setOnChanged(enabled ? m_onTerms : std::function<void(bool)>());
    m_privacy->setOnChanged(enabled ? m_onPrivacy : std::function<void(bool)>());
}

void ConsentCheckboxes::refreshLook()
{
    const bool error = m_errorText.has_value();
    m_error->setText(m_errorText.value_or(QString()));
    m_error->setVisible(error);
    // A ticked box is not marked even while the error text shows. The words and links below take
    // their colour from hasError(), so these two calls must come first.
    m_terms->setError(error && !m_terms->value());
    m_privacy->setError(error && !m_privacy->value());
    paintConsentWords(m_termsWords, m_terms->hasError() ? palette::errorText : palette::ink);
    paintConsentWords(m_privacyWords, m_privacy->hasError() ? palette::errorText : palette::ink);
    m_termsLink->setLook(m_terms->hasError() ? palette::errorText : palette::deepTeal, 14, 600);
    m_privacyLink->setLook(m_privacy->hasError() ? palette::errorText : palette::deepTeal, 14, 600);
}

void ConsentCheckboxes::openConsentPage(const QString &address)
{
    // The result arrives in a callback. A failure stores the address and shows it in the fallback
    // line; a later success of either link clears both, so the line speaks of the latest attempt.
    openLegalPageThen(m_container, address, this, [this, address](bool opened) {
        m_failedAddress = opened ? std::nullopt : std::optional<QString>(address);
        if (opened)
            m_failedPage->hide();
        else
            m_failedPage->showAddress(address);
    });
}

}  // namespace quoven
