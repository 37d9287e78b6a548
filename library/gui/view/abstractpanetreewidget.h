#pragma once

#include <string>

#include <QTreeWidget>

#include "icomponent.h"


// A pane: an item view inside a window with the bus vocabulary of a window.
// The windows call their panes directly; no pane is joined to the bus.
class AbstractPaneTreeWidget : public QTreeWidget, public IComponent {
    Q_OBJECT

public:
    explicit AbstractPaneTreeWidget(QWidget* parent = nullptr);
    ~AbstractPaneTreeWidget() override;

    // The selected item when exactly one is selected, otherwise null.
    QTreeWidgetItem* getSelectedTreeWidgetItem() const;

signals:
    void deliverEvent(const common::Evcode majorEvcode, const common::Evcode minorEvcode,
                      const std::string& event);
    void deliverReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const common::Ercode majorErcode,
                      const common::Ercode minorErcode, const std::string& reply);
    void deliverRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                        const std::string& request);

public slots:
    void receiveEvent(const common::Evcode majorEvcode, const common::Evcode minorEvcode,
                      const std::string& event) override;
    void receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const common::Ercode majorErcode,
                      const common::Ercode minorErcode, const std::string& reply) override;
    void receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                        const std::string& request) override;

protected:
    // The window that owns the pane.
    QWidget* m_view;
};

// Marks the main pane of a browser.
class AbstractMainPaneTreeWidget : public AbstractPaneTreeWidget {
public:
    using AbstractPaneTreeWidget::AbstractPaneTreeWidget;
};

// Marks the side pane of a browser.
class AbstractSidePaneTreeWidget : public AbstractPaneTreeWidget {
public:
    using AbstractPaneTreeWidget::AbstractPaneTreeWidget;
};
