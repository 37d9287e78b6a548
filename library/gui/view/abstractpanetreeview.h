#pragma once

#include <string>

#include <QTreeView>

#include "icomponent.h"


// A pane: an item view inside a window with the bus vocabulary of a window.
// The windows call their panes directly; no pane is joined to the bus.
class AbstractPaneTreeView : public QTreeView, public IComponent {
    Q_OBJECT

public:
    explicit AbstractPaneTreeView(QWidget* parent = nullptr);
    ~AbstractPaneTreeView() override;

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

// Marks a main pane built on a model.
class AbstractMainPaneTreeView : public AbstractPaneTreeView {
public:
    using AbstractPaneTreeView::AbstractPaneTreeView;
};
