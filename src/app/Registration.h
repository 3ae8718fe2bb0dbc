// Every component type the content may name, registered before any content is read.
#pragma once

void registerAllComponents();
