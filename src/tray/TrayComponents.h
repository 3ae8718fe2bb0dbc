// The tray's component types, registered so that content may name them.
#pragma once

void registerTrayComponents();
