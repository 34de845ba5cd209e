/*
 * Adds the creature behaviours to the registry it is handed, together with DogBite, which sits on
 * characters, and the Animals spawner.
 */
#include "CreatureComponents.h"

#include "Animals.h"
#include "Deadfly.h"
#include "Dog.h"
#include "DogBite.h"
#include "Haidan.h"
#include "ciwei.h"
#include "ghost.h"
#include "platform/core/ComponentTypes.h"

namespace hh {

void registerCreatureComponents(ComponentTypes& types) {
    types.add<Dog>();
    types.add<DogBite>();
    types.add<Haidan>();
    types.add<ciwei>();
    types.add<Deadfly>();
    types.add<ghost>();
    types.add<Animals>();
}

}  // namespace hh
