#include "app/Application.h"

Application::Application(GameConfig *cfg) : config(cfg) {}

Application::~Application() = default;
