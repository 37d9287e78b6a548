#pragma once

#include <vector>

#include "abstractapplicationcomponent.h"
#include "executiveconnector.h"
#include "servercomponent.h"
#include "serviceconnector.h"
#include "servicerouter.h"
#include "systemconnector.h"
#include "systemrouter.h"

class AbstractViewManager;
class ClockComponent;

using ApplicationComponentBase = AbstractApplicationComponent<SystemConnector, SystemRouter, ServerComponent,
                                                              ServiceConnector, ServiceRouter, ExecutiveConnector>;

// The whole bus: the hubs, routers and server component of the base, the
// clock above the system hub and the view managers between the service and
// the executive hub. Starting it opens the first window and starts the clock.
class ApplicationComponent : public ApplicationComponentBase {
    Q_OBJECT

public:
    explicit ApplicationComponent(QObject* parent);
    ~ApplicationComponent() override;

    bool connectClockComponent();

    ClockComponent* getClockComponent() const { return m_clockComponent; }
    // In creation order, which is also the order they see the bus traffic.
    const std::vector<AbstractViewManager*>& getViewManagers() const { return m_viewManagers; }

private:
    template <class Manager>
    void addViewManager() {
        m_viewManagers.push_back(new Manager(this));
    }

    ClockComponent* m_clockComponent;
    std::vector<AbstractViewManager*> m_viewManagers;
};
