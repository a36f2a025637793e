#pragma once

#include "catalog/template_catalog.h"
#include "editor/editor_document.h"
#include "editor/editor_session.h"
#include "host/dialogs.h"
#include "i18n/locale_choice.h"
#include "ui/common/editor_services.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tagsmith::ui::testing {

// A document on the start design with no stores, a session over it and an English locale:
// enough for a single screen piece. Native dialogs are put back after each test.
class UiFixture : public ::testing::Test {
  protected:
    UiFixture()
        : document(makeEditorState(startTemplate())), session(document, nullptr),
          locale(std::nullopt, [](const QString&) { return Status(Done{}); })
    {
    }
    ~UiFixture() override { host::resetDialogs(); }

    EditorServices services() { return EditorServices{document, session, locale}; }

    EditorDocument document;
    EditorSession session;
    LocaleController locale;
};

} // namespace tagsmith::ui::testing
