/* The PNG writer's code for the browser build: the native build links Debian's libstb, which has no
   wasm build; its header holds the same code. */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
