// The stb image reader and writer are compiled here, once, from the headers, so the same code
// builds wherever the game runs (no prebuilt stb library is linked).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
