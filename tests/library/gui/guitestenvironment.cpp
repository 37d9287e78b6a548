#include "guitestenvironment.h"

#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

// A test of the program's own application class runs under that class.
#ifdef TESSARIN_TEST_APPLICATION_HEADER
#include TESSARIN_TEST_APPLICATION_HEADER
using TestApplication = TESSARIN_TEST_APPLICATION;
#else
using TestApplication = QApplication;
#endif

namespace guitest {

namespace {

// One application for the whole run, with the English catalogue installed
// and the settings store in a directory of its own, so that tests never read
// or write the settings of the user running them.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_config = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_config->isValid());
        qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
        // An X11 run (TESSARIN_GUI_TEST_PLATFORM=xcb under Xvfb) reaches what
        // the offscreen platform lacks, such as the selection clipboard.
        qputenv("QT_QPA_PLATFORM", qgetenv("TESSARIN_GUI_TEST_PLATFORM").isEmpty()
                                       ? QByteArray("offscreen")
                                       : qgetenv("TESSARIN_GUI_TEST_PLATFORM"));
        // No QStandardPaths test mode: it points every process at the one
        // ~/.qttest directory, and tests running in parallel would then share
        // (and race on) their settings.
        m_application = std::make_unique<TestApplication>(m_argc, m_argv);
        QCoreApplication::setOrganizationName(QStringLiteral("TessarinTest"));
        QCoreApplication::setApplicationName(QStringLiteral("GuiTest"));
        m_translator = std::make_unique<QTranslator>();
        ASSERT_TRUE(m_translator->load(QStringLiteral(":build/client_en.qm")));
        QCoreApplication::installTranslator(m_translator.get());
        // As start-up names it, for the boxes that carry it.
        QApplication::setApplicationDisplayName(QCoreApplication::translate("Linguist", "ApplicationDisplayName"));
    }

    void TearDown() override
    {
        m_translator.reset();
        m_application.reset();
        m_config.reset();
    }

    QString configDirectory() const { return m_config ? m_config->path() : QString(); }

private:
    int m_argc = 1;
    char m_name[8] = "guitest";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<QApplication> m_application;
    std::unique_ptr<QTranslator> m_translator;
};

GuiEnvironment* const g_environment = static_cast<GuiEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment));

} // namespace

QString ConfigDirectory()
{
    return g_environment->configDirectory();
}

bool IconRenders(const QIcon& icon)
{
    const QPixmap pixmap = icon.pixmap(32, 32);
    if (pixmap.isNull())
        return false;
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
        }
    }
    return false;
}

} // namespace guitest
