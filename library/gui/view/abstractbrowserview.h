#pragma once

#include <QSplitter>

#include "abstractviewwindow.h"

// The frame of the browser windows: a side pane on the left and a main pane
// on the right of a splitter; the main pane takes the extra width.
template <typename Main, typename Side>
class AbstractBrowserView : public AbstractViewWindow {
public:
    explicit AbstractBrowserView(QWidget* parent = nullptr)
        : AbstractViewWindow(parent)
        , m_mainPane(new Main(this))
        , m_sidePane(new Side(this))
        , m_splitter(new QSplitter(Qt::Horizontal))
    {
        m_splitter->addWidget(m_sidePane);
        m_splitter->addWidget(m_mainPane);
        m_splitter->setStretchFactor(1, 1);
        setCentralWidget(m_splitter);
        // The keys reach the first pane from the start, and Tab goes from
        // left to right, as the panes stand.
        setTabOrder(m_sidePane, m_mainPane);
        m_sidePane->setFocus(Qt::OtherFocusReason);
    }

protected:
    Main* m_mainPane;
    Side* m_sidePane;
    QSplitter* m_splitter;
};
