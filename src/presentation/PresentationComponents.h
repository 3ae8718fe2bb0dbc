// The presentation's component types (the girlfriend, the talk screen's skip and the five
// screens), registered so that content may name them.
#pragma once

void registerPresentationComponents();
