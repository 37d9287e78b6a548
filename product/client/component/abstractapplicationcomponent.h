#pragma once

#include <QObject>

#include "abstractviewmanager.h"
#include "abstractviewwindow.h"
#include "component.h"
#include "connector.h"

// Builds the fixed part of the bus: the system hub with its router above the
// service hub, the service router above the executive hub, and the server
// component and this component beside the system router. Every connection is
// direct: a signal reaches its receivers in the order they were connected,
// and an emission returns only when all of them are done.
template <class SystemConnectorT, class SystemRouterT, class ServerComponentT, class ServiceConnectorT,
          class ServiceRouterT, class ExecutiveConnectorT>
class AbstractApplicationComponent : public Component {
public:
    explicit AbstractApplicationComponent(QObject* parent)
        : Component(parent),
          m_systemConnector(new SystemConnectorT(this)),
          m_systemRouter(new SystemRouterT(this)),
          m_serverComponent(new ServerComponentT(this)),
          m_serviceConnector(new ServiceConnectorT(this)),
          m_serviceRouter(new ServiceRouterT(this)),
          m_executiveConnector(new ExecutiveConnectorT(this)) {
        connectSystemRouter();
        connectServiceRouter();
        connectBeside(m_serverComponent);
        connectBeside(this);
    }

    // Hangs a view manager between the service hub and the executive hub.
    bool connectAbstractViewManager(const AbstractViewManager* manager) {
        const Connector* service = m_serviceConnector;
        const Connector* executive = m_executiveConnector;
        return connectDown(service, manager) && connectUp(manager, service) &&
               connectDown(manager, executive) && connectUp(executive, manager);
    }

    // Hangs a window below the executive hub.
    bool connectAbstractViewWindow(const AbstractViewWindow* window) {
        const Connector* executive = m_executiveConnector;
        return connectDown(executive, window) && connectUp(window, executive);
    }

    SystemConnectorT* getSystemConnector() const { return m_systemConnector; }
    SystemRouterT* getSystemRouter() const { return m_systemRouter; }
    ServerComponentT* getServerComponent() const { return m_serverComponent; }
    ServiceConnectorT* getServiceConnector() const { return m_serviceConnector; }
    ServiceRouterT* getServiceRouter() const { return m_serviceRouter; }
    ExecutiveConnectorT* getExecutiveConnector() const { return m_executiveConnector; }

protected:
    // Event then reply from the upper object to the lower one; stops at the
    // first connection that cannot be made.
    template <class Upper, class Lower>
    static bool connectDown(const Upper* upper, const Lower* lower) {
        return QObject::connect(upper, &Upper::deliverEvent, lower, &Lower::receiveEvent) &&
               QObject::connect(upper, &Upper::deliverReply, lower, &Lower::receiveReply);
    }

    template <class Lower, class Upper>
    static bool connectUp(const Lower* lower, const Upper* upper) {
        return static_cast<bool>(QObject::connect(lower, &Lower::deliverRequest, upper, &Upper::receiveRequest));
    }

private:
    void connectSystemRouter() {
        const Connector* system = m_systemConnector;
        const Connector* router = m_systemRouter;
        const Connector* service = m_serviceConnector;
        // Request travels up from the service hub before the router's own
        // connections down are made: the order fixes the fan-out order.
        connectDown(system, router) && connectUp(service, router) && connectDown(router, service) &&
            connectUp(router, system);
    }

    void connectServiceRouter() {
        const Connector* service = m_serviceConnector;
        const Connector* router = m_serviceRouter;
        const Connector* executive = m_executiveConnector;
        connectDown(service, router) && connectUp(router, service) && connectDown(router, executive) &&
            connectUp(executive, router);
    }

    void connectBeside(const Component* component) {
        const Connector* system = m_systemConnector;
        const Connector* service = m_serviceConnector;
        connectDown(system, component) && connectUp(component, system) && connectDown(component, service) &&
            connectUp(service, component);
    }

    SystemConnectorT* m_systemConnector;
    SystemRouterT* m_systemRouter;
    ServerComponentT* m_serverComponent;
    ServiceConnectorT* m_serviceConnector;
    ServiceRouterT* m_serviceRouter;
    ExecutiveConnectorT* m_executiveConnector;
};
